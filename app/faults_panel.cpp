#include "app/faults_panel.h"

#include "view/fault_marks.h"

#include <QHeaderView>
#include <QTreeView>

namespace kez {

FaultListModel::FaultListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FaultListModel::setMarks(FaultMarks* marks)
{
    if (marks == m_marks)
        return;
    beginResetModel();
    disconnect(m_reset);
    disconnect(m_moved);
    disconnect(m_gone);
    m_marks = marks;
    if (marks) {
        m_gone = connect(marks, &QObject::destroyed, this, [this] {
            beginResetModel();
            endResetModel();
        });
        m_reset = connect(marks, &FaultMarks::faultsReset, this, [this] {
            beginResetModel();
            endResetModel();
        });
        // The same rows on other lines: only the line numbers change.
        m_moved = connect(marks, &FaultMarks::faultsMoved, this, [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
        });
    }
    endResetModel();
}

int FaultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_marks ? 0 : m_marks->count();
}

int FaultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FaultListModel::data(const QModelIndex& index, int role) const
{
    if (!m_marks || !index.isValid() || index.row() >= m_marks->count())
        return {};
    const FaultMark& mark = m_marks->marks()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QVariant(mark.line + 1) : QVariant(mark.message);
    case Qt::ToolTipRole:
        return mark.message;
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant FaultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Line") : QStringLiteral("Message");
}

FaultsPanel::FaultsPanel(QWidget* parent)
    : QDockWidget(QStringLiteral("Faults"), parent)
    , m_model(new FaultListModel(this))
    , m_list(new QTreeView(this))
{
    setObjectName(QStringLiteral("faultsPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea | Qt::LeftDockWidgetArea
                    | Qt::RightDockWidgetArea);
    m_list->setObjectName(QStringLiteral("faultList"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);  // a long list costs only its rows on screen
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, m_list->fontMetrics().horizontalAdvance(QStringLiteral("Line 0000000")));
    setWidget(m_list);
    // A click goes at once; Enter (and a double click) activates.
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { goToRow(i.row()); });
    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { goToRow(i.row()); });
}

void FaultsPanel::setMarks(FaultMarks* marks)
{
    m_model->setMarks(marks);
}

void FaultsPanel::goToRow(int row)
{
    FaultMarks* marks = m_model->marks();
    if (!marks || row < 0 || row >= marks->count())
        return;
    marks->goToFault(row);
    marks->control().setFocus();
}

}  // namespace kez
