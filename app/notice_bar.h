#pragma once
// A bar across the top of a script window that tells the user something
// about the script and offers what can be done about it: a line of text and
// a button for each choice. A choice closes the bar after doing its work.

#include <QFrame>

#include <functional>

class QLabel;
class QHBoxLayout;
class QPushButton;

namespace kez {

class NoticeBar : public QFrame {
    Q_OBJECT

public:
    explicit NoticeBar(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    // A button that runs choice, then closes the bar.
    QPushButton* addChoice(const QString& label, std::function<void()> choice);

private:
    QLabel* m_text = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

}  // namespace kez
