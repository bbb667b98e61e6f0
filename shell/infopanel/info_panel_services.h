#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class MainWindowHost;
class TFORM_INFOPANEL;
class TInfoPanelMsg;

// A checked-in customer as the check-in engine hands it to the info panel.
struct CheckInCustomerHint {
    QString kundenname;
    QString kundenId;
    int standortId = 0;
    QDateTime checkInZeit; // invalid: none
    // The customer's remark lines with their priorities (0-1 black, 2 green, 3-4 red).
    std::vector<std::pair<QString, quint8>> lines;
};

// The main window's services around the info panels: each opened location gets its panel on the
// first notice or F4; notices go to the panel of the current location and are dropped while there
// is none.
class TInfoPanels : public QObject {
    Q_OBJECT
public:
    explicit TInfoPanels(MainWindowHost& window);

    TFORM_INFOPANEL* GetInfoPanel();
    void AddInfoMessage(const QString& caption, const QString& text, quint8 priority);
    void AddInfoPanelAlert(const QString& caption, const QString& text);
    void AddInfoPanelError(const QString& key, const QString& text);
    void AddKundeHinweis(const CheckInCustomerHint& kunde);
    void PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message);
    // Brings the panel up in front; with `rebuildBirthdays` a hidden panel reads its birthday list
    // again first. A visible panel is hidden and shown again, so it comes to the front.
    void RefreshInfoPanel(bool rebuildBirthdays);

private:
    MainWindowHost& m_window;
};
