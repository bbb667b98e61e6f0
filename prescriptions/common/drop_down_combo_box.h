#pragma once

#include <QComboBox>

#include <functional>

// A combo box that lets its host fill the list right before it drops down (the doctor and
// practice-site boxes read their lists only then).
class TDropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDropDownComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    std::function<void()> OnDropDown;

    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};
