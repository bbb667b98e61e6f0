#pragma once

#include <QDate>
#include <QLabel>
#include <QWidget>

#include <array>

// A month or year on the quick-change panel; grows bold under the mouse.
class QuickChangeLabel : public QLabel {
    Q_OBJECT
public:
    QuickChangeLabel(int tag, QWidget* parent);
    int Tag() const { return m_tag; }
    void place(const QPoint& position);
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }

Q_SIGNALS:
    void clicked(QuickChangeLabel* label);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_tag;
    QPoint m_home;
    QColor m_backColor;
    bool m_pressed = false;
};

// The panel laid over the days after a click on the title: twelve months (mode 1) or
// twelve years around the shown one (mode 2).
class TZorvCalendarQuickChange : public QWidget {
    Q_OBJECT
public:
    explicit TZorvCalendarQuickChange(QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    void SetMode(int mode); // 1 months, 2 years; other values are ignored
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor& color);
    QColor TextColor() const { return m_textColor; }
    void SetTextColor(const QColor& color);
    QColor QuickNowColor() const { return m_quickNowColor; }
    void SetQuickNowColor(const QColor& color);
    QDate ExDate() const { return m_exDate; }
    void SetExDate(const QDate& date); // refills both tables, leaves the labels as they are
    int ChangeIndex() const { return m_changeIndex; }

    // The chosen month (mode 1) or year (mode 2); 0 when no label was chosen.
    int GetValue() const;
    QuickChangeLabel* label(int tag) const { return m_labels.at(tag - 1); }

Q_SIGNALS:
    // Sender: the clicked label, or the panel for a click beside the labels.
    void OnChange(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ArrangeLabels();
    void labelClicked(QuickChangeLabel* label);

    int m_mode = 1;
    QColor m_backColor;
    QColor m_textColor;
    QColor m_quickNowColor;
    QDate m_exDate;
    int m_changeIndex = 0;
    bool m_pressed = false;
    std::array<QString, 12> m_monthCaptions;
    std::array<QString, 12> m_yearCaptions;
    std::array<QuickChangeLabel*, 12> m_labels{};
};
