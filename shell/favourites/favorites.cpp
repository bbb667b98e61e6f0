/*
 * Keeps a user's favourites as a list in memory and converts it to and from the XML text stored
 * per user. Loading parses the text, looks up the component for each entry and appends through
 * AddFavorite, which is also the way new favourites get in; saving writes the whole list as one
 * document or deletes the row. An entry is tied to its action by the action's object name alone,
 * so that name must stay the same between saving and loading. A fixed table says which frame
 * classes can become a favourite and which action opens them.
 */
#include "shell/favourites/favorites.h"

#include <QAction>
#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamWriter>

#include "data/core/bounded_reader.h"
#include "data/core/dialogs.h"
#include "shell/record/favorites_record.h"
#include "shell/settings/config_values.h"

namespace {
// The names are used both for writing and for checking the root on load; changing kRoot would make
// documents already stored load as an empty list.
const QString kRoot = QStringLiteral("UserFav");
const QString kEntry = QStringLiteral("Fav");

struct FrameFavorite {
    const char* frameClass;
    const char* action;
};
// Pairs a frame's class name with the object name of the action that opens it. The class name is
// compared exactly, including case, and the spellings differ between rows, so copy them unchanged.
constexpr FrameFavorite kFrameFavorites[] = {
    {"TFRAME_Kundenuebersicht", "Action_Load_Kundenuebersicht"},
    {"TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl", "Action_Show_FRAME_Leistungsuebersicht"},
    {"TFRAME_KURSUEBERSICHT_ZORVDEVCtrl", "Action_ShowKursplan"},
    {"TFRAME_Kursanwesenheit", "Action_Show_Frame_KursAnwesenheit"},
    {"TFRAME_Verordnungen", "Action_Show_FRAME_VERORDNUNGEN"},
    {"TFRAME_Verordnungsabrechnungen_Liste", "Action_Load_Frame_AbrechnungVerordnungen"},
    {"TFRAME_VerordnungenRechnungsnummern_Liste", "Action_Load_Frame_VerordnungenRechnungsnummern"},
    {"TFRAME_Rezepte_Statistik", "Action_Show_Frame_RezeptStatistik"},
    {"TFRAME_Vertraege", "Action_Show_FRAME_Vertraege"},
    {"TFRAME_VERTRAEGE_RECHNUNGEN", "Action_Load_Vertraege_Rechnungen"},
    {"TFRAME_Kalender_MA", "Action_ShowMAKalender"},
    {"TFRAME_AZN_HF", "Action_Show_FRAME_AZN"},
    {"TFRAME_CONTROLLING", "Action_ShowFrameControlling"},
};

// These texts go into the stored document and are read back with ReadBooleanText.
QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

// The returned pointer stays valid while the list grows, because the vector moves only the owning
// pointers and not the entries; Clear ends its life.
TZorvDevMovantaFav* TZorvDevMovantaFavorites::Add(std::unique_ptr<TZorvDevMovantaFav> favorite)
{
    m_items.push_back(std::move(favorite));
    return m_items.back().get();
}

TZorvDevMovantaFav* AddFavorite(TZorvDevMovantaFavorites& list, const QString& displayText, const QObject* component,
                                int groupId, bool groupFlag)
{
    if (!component || displayText.isEmpty())
        return nullptr;
    auto favorite = std::make_unique<TZorvDevMovantaFav>();
    favorite->DisplayText = displayText;
    // Only the name is kept, not the pointer, so an entry can outlive the component and has to be
    // looked up again before use.
    favorite->ActionName = component->objectName();
    favorite->Visible = true;
    favorite->IsUserGroup_Fav = groupFlag;
    favorite->UserGroup_ID = groupId;
    return list.Add(std::move(favorite));
}

bool IsFavoriteAction(const TZorvDevMovantaFavorites& list, const QObject* action)
{
    // The cast also gives null for a null pointer, so both a missing object and one that is no
    // action end here.
    if (!qobject_cast<const QAction*>(action))
        return false;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i)->ActionName == action->objectName())
            return true;
    }
    return false;
}

QString FavoritesDocumentText(const TZorvDevMovantaFavorites& list)
{
    // Written as bytes, the declaration names the encoding.
    QByteArray text;
    // A writer on a byte array produces UTF-8, which is why the text is converted back with
    // fromUtf8 at the end; umlauts in the display texts depend on the two matching.
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    writer.writeStartElement(kRoot);
    for (int i = 0; i < list.Count(); ++i) {
        const TZorvDevMovantaFav& favorite = *list.Items(i);
        writer.writeStartElement(kEntry);
        // writeAttribute escapes characters such as & and quotes, so a display text can contain
        // them. Keep the order of the attributes: a changed order gives a different text for the
        // same favourites, and the stored row would be rewritten.
        writer.writeAttribute(QStringLiteral("DisplayText"), favorite.DisplayText);
        writer.writeAttribute(QStringLiteral("TAction"), favorite.ActionName);
        writer.writeAttribute(QStringLiteral("Visible"), booleanText(favorite.Visible));
        writer.writeAttribute(QStringLiteral("IsUserGroup_Fav"), booleanText(favorite.IsUserGroup_Fav));
        writer.writeAttribute(QStringLiteral("UserGroup_ID"), QString::number(favorite.UserGroup_ID));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return QString::fromUtf8(text);
}

void LoadUserFavorites(TZorvDevMovantaFavorites& list, DbConnection& db, int userId,
                       const TMainFormComponents& components)
{
    const std::optional<QString> stored = StoredUserFavorites(db, userId);
    if (!stored)
        return;
    const QString text = *stored;
    if (text.isEmpty())
        return;
    QDomDocument document;
    try {
        // Parsed before the list is touched, so a refused document leaves the entries in memory as
        // they were.
        document = ReadBoundedDom(text, QStringLiteral("Die Favoritendaten"));
    } catch (const InputRefused&) {
        ShowError(QStringLiteral("Die Favoritendaten sind ungültig\n\rbzw. beschädigt und werden gelöscht!"));
        DeleteUserFavorites(db, userId);
        return;
    }
    // From here on the stored document replaces the list. A readable document with another root
    // element therefore leaves it empty, and the row is not deleted.
    list.Clear();
    const QDomElement root = document.documentElement();
    if (root.tagName() != kRoot)
        return;
    for (QDomElement entry = root.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        // An entry without "TAction" asks for an empty name, and without a lookup function no
        // entry is taken over.
        QObject* component = components ? components(entry.attribute(QStringLiteral("TAction"))) : nullptr;
        if (!component)
            continue;
        // Missing or unreadable values fall back to a personal favourite: toInt gives 0 for the
        // group and the flag becomes false. An entry with an empty display text is not added.
        AddFavorite(list, entry.attribute(QStringLiteral("DisplayText")), component,
                    entry.attribute(QStringLiteral("UserGroup_ID")).toInt(),
                    ReadBooleanText(entry.attribute(QStringLiteral("IsUserGroup_Fav"))).value_or(false));
    }
}

void SaveUserFavorites(const TZorvDevMovantaFavorites& list, DbConnection& db, int userId)
{
    // An empty list is stored as no row at all, not as a document without entries.
    if (list.Count() == 0) {
        DeleteUserFavorites(db, userId);
        return;
    }
    WriteUserFavorites(db, userId, FavoritesDocumentText(list));
}

const char* FavoriteActionOfFrameClass(const QString& className)
{
    // For example "TFRAME_Vertraege" gives "Action_Show_FRAME_Vertraege", while "TFRAME_vertraege"
    // or a derived class with another name gives nullptr.
    for (const FrameFavorite& entry : kFrameFavorites) {
        if (className == QLatin1String(entry.frameClass))
            return entry.action;
    }
    return nullptr;
}
