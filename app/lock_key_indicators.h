#pragma once
// The status bar's CAP, NUM and SCRL panes. The keyboard's lock state is read
// when it can have changed for this window: when a lock key is pressed or
// released in it and when it gets the focus back (a lock may have changed
// while another window had it). Nothing else asks the windowing system.

#include "app/lock_keys.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QWidget;
class QWindow;

namespace kez {

class LockKeyIndicators final : public QObject {
    Q_OBJECT

public:
    using Query = std::function<std::optional<LockKeyState>()>;

    // Watches window's events (from its first showing on) and writes the
    // state into the three panes.
    LockKeyIndicators(QWidget& window, QLabel* caps, QLabel* num, QLabel* scroll);

    // Where the state comes from (queryLockKeys unless a test says otherwise).
    void setQuery(Query query) { m_query = std::move(query); }
    // Reads the state now and shows it.
    void update();
    // How many times the state was read, for measurements.
    std::uint64_t queryCount() const { return m_queries; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool watchWindowHandle();

    QWidget& m_window;
    QPointer<QWindow> m_handle;
    QPointer<QLabel> m_caps;
    QPointer<QLabel> m_num;
    QPointer<QLabel> m_scroll;
    Query m_query = queryLockKeys;
    std::uint64_t m_queries = 0;
};

}  // namespace kez
