#pragma once

#include <QLineEdit>

// Single-line edit whose text can sit left, right or centred; the forms use it right-aligned for
// small numbers. Changing the alignment keeps text, selection and connections.
class TZorvSoftEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TZorvSoftEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

private:
    TAlignment m_alignment = taLeftJustify;
};
