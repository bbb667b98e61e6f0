#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The pair of arrow buttons beside a number edit: each click moves the edit's number by one
// within Min..Max and writes it into the edit.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetRange(int min, int max);
    int Position() const { return m_position; }
    // Kept within the range and shown in the edit.
    void SetPosition(int position);

private:
    void step(int delta);

    QToolButton* m_up;
    QToolButton* m_down;
    QPointer<QLineEdit> m_edit;
    int m_min = 0;
    int m_max = 999;
    int m_position = 0;
};
