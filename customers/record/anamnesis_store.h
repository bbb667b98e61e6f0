#pragma once

#include <QString>
#include <QVariant>

struct SessionContext;

// The anamnesis of a customer, kept scrambled in tab_kunden_details.Anamnese under the
// installation's scrambler key.

struct AnamneseText {
    QString text;            // what the editor shows
    QString stored;          // the value as read, to find out whether anything changed
    bool readable = true;    // false: scrambled under another key; shown read-only, never written
    bool rowMissing = false; // the customer has no details row yet: saving writes it
};

// The key text of the anamnesis: the installation's scrambler key (empty by default, which
// reads every value stored so far).
QString AnamneseKeyText();
// The notice shown instead of an anamnesis that cannot be read with this key.
QString AnamneseUnreadableNotice();

// Decodes a stored value: plain text stays as it is (it is scrambled at its next change), a
// scrambled value that does not give valid text under the key is unreadable.
AnamneseText DecodeAnamnese(const QVariant& stored, const QString& keyText);
AnamneseText LoadAnamnese(const SessionContext& context, const QString& kundenId);
// Writes the text when it differs from what was loaded (and the details row when it was missing);
// an unreadable anamnesis is never overwritten. Answers whether a statement ran.
bool SaveAnamnese(const SessionContext& context, const QString& kundenId, const QString& text,
                  const AnamneseText& loaded);
