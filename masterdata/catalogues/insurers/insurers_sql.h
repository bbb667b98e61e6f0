#pragma once

#include <QString>
#include <QStringList>

// The statements the insurer list reads with; its writes are in masterdata/record/insurer_record.h.
// Addresses, contact persons and contacts of insurers are kept at the shared location 60000.

class TZorvDevDynFrameSQL;

// The list's columns for the list statement builder, and the list (archived insurers too) with
// each insurer's current address and its place, searched for the text.
QStringList InsurerListFields();
QString SqlInsurerList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text);
// The kinds of contact: Kontaktart_ID, Kontaktart.
QString SqlContactKinds();
// The insurer's contact persons with address and place, by name.
QStringList SqlInsurerContactPersons(const QString& kassenNr);
// The contacts of a contact person with the name of their kind.
QStringList SqlInsurerContacts(const QString& ansprechpartnerId);
// No row, with the columns a new contact person or a new contact is entered in.
QStringList SqlNewContactPerson();
QStringList SqlNewContact();
