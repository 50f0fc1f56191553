#include "app/notice_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kez {

NoticeBar::NoticeBar(const QString& text, QWidget* parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
    // The colours of a tooltip: set apart from the script below without a
    // colour of its own that a theme would clash with.
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 3, 6, 3);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    m_layout->addWidget(icon);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_text, 1);
}

QString NoticeBar::text() const
{
    return m_text->text();
}

QPushButton* NoticeBar::addChoice(const QString& label, std::function<void()> choice)
{
    auto* button = new QPushButton(label, this);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, choice = std::move(choice)] {
        hide();
        deleteLater();
        if (choice)
            choice();
    });
    m_layout->addWidget(button);
    return button;
}

}  // namespace kez
