#pragma once
// FaultsPanel: the "Faults" dock of the main window. It lists line and
// message of every fault found as you type in the active script, in the
// order of the script, and follows the marks as the script is edited. A
// click or Enter on an entry goes to its line in the script and selects the
// fault's word.

#include "view/fault_marks.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QPointer>

class QTreeView;

namespace kez {

// The faults of one script view as rows of "Line" and "Message".
class FaultListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FaultListModel(QObject* parent = nullptr);

    // The marks listed (nullptr: none).
    void setMarks(FaultMarks* marks);
    FaultMarks* marks() const { return m_marks; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QPointer<FaultMarks> m_marks;
    QMetaObject::Connection m_reset;
    QMetaObject::Connection m_moved;
    QMetaObject::Connection m_gone;
};

class FaultsPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit FaultsPanel(QWidget* parent = nullptr);

    // Lists the faults of marks (the active script's; nullptr: none).
    void setMarks(FaultMarks* marks);
    FaultMarks* marks() const { return m_model->marks(); }

    QTreeView* list() const { return m_list; }
    FaultListModel* model() const { return m_model; }

    // Goes to the fault of a row in its script, which takes the focus.
    void goToRow(int row);

private:
    FaultListModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
};

}  // namespace kez
