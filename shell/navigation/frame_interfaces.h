#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the main window's openers call on the frames of the business libraries. A frame class
// derives from the interface and names it with Q_INTERFACES, so that the shell reaches it by
// qobject_cast without knowing the class. A frame without the interface is opened and left as it
// is.

// The customer card "FRAME_KundenstammdatenEx_" + Kunden_ID.
inline const QString kCustomerCardClass = QStringLiteral("TFRAME_Kundenstammdaten_ZorvDevCtrl");
class CustomerCardFrame {
public:
    virtual ~CustomerCardFrame() = default;
    // "0" or empty: an empty card for a new customer; false when loading failed.
    virtual bool LoadKunde(const QString& kundenId) = 0;
    // LoadKunde, then the tab of the prescription or contract comes to the front.
    virtual bool LoadKundeRKV(const QString& kundenId, const QString& rkvId) = 0;
    // Local files dropped onto the card.
    virtual void FilesDropped(const QStringList& paths) = 0;
};

// The doctor frame "Frame_ArztEx_" + Arzt_ID.
class DoctorFrame {
public:
    virtual ~DoctorFrame() = default;
    virtual bool LoadArzt(const QString& arztId) = 0;
};

// The position list of one category of the remedies catalogue.
class CatalogueCategoryFrame {
public:
    virtual ~CatalogueCategoryFrame() = default;
    virtual void LoadKategorie(const QString& akId, const QString& name) = 0;
};

// A list that loads itself on its first opening: the billing list (OpenList with a kind, 0 for
// every kind) and the list of earlier billings (RefreshList).
class SelfLoadingListFrame {
public:
    virtual ~SelfLoadingListFrame() = default;
    virtual void OpenList(int kind) = 0;
    virtual void RefreshList() = 0;
};

// The news page: navigates its browser to the news address (a frame that cannot open it closes
// itself).
class NewsFrame {
public:
    virtual ~NewsFrame() = default;
    virtual void LoadNews() = 0;
};

#define CustomerCardFrame_iid "de.zorvdevelop.movanta.CustomerCardFrame"
#define DoctorFrame_iid "de.zorvdevelop.movanta.DoctorFrame"
#define CatalogueCategoryFrame_iid "de.zorvdevelop.movanta.CatalogueCategoryFrame"
#define SelfLoadingListFrame_iid "de.zorvdevelop.movanta.SelfLoadingListFrame"
Q_DECLARE_INTERFACE(CustomerCardFrame, CustomerCardFrame_iid)
Q_DECLARE_INTERFACE(DoctorFrame, DoctorFrame_iid)
Q_DECLARE_INTERFACE(CatalogueCategoryFrame, CatalogueCategoryFrame_iid)
Q_DECLARE_INTERFACE(SelfLoadingListFrame, SelfLoadingListFrame_iid)
#define NewsFrame_iid "de.zorvdevelop.movanta.NewsFrame"
Q_DECLARE_INTERFACE(NewsFrame, NewsFrame_iid)
