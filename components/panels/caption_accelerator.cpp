/*
 * Ties a caption's mnemonic to a callback through a window-wide QShortcut; each SetCaption
 * replaces the previous key.
 */
#include "components/panels/caption_accelerator.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

CaptionAccelerator::CaptionAccelerator(QWidget* owner, std::function<void()> onActivated)
    : m_shortcut(new QShortcut(owner))
{
    m_shortcut->setContext(Qt::WindowShortcut);
    m_shortcut->setAutoRepeat(false);
    QObject::connect(m_shortcut, &QShortcut::activated, owner, [handler = std::move(onActivated)] { handler(); });
}

void CaptionAccelerator::SetCaption(const QString& caption)
{
    // A caption without a mnemonic gives an empty sequence, which removes the key.
    m_shortcut->setKey(QKeySequence::mnemonic(caption));
}
