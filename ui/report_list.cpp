// The report list 超级列表框1 and the table model that holds its rows.
#include "ui/report_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

#include "ui/inactive_selection.h"

namespace ui {
namespace {

// A search appends rows between short event-processing points, and painting the list at each of
// them costs far more than the rows themselves; while rows keep coming the list repaints at this
// pace instead.
constexpr int kRepaintHoldMs = 100;

// These are indexed by column, the same index that ResultColumn is cast to in Cell, SetCell and
// Renumber.
const std::array<QString, ReportModel::kColumns> kColumnTitles = {
    QStringLiteral("序号"), QStringLiteral("标题"), QStringLiteral("链接")};
// The widths are in pixels and add up to 1035.
constexpr std::array<int, ReportModel::kColumns> kColumnWidths = {50, 500, 485};

}  // namespace

int ReportModel::rowCount(const QModelIndex& parent) const {
    // The view is told only the announced rows, so appended rows stay out of its sight until
    // AnnounceNewRows. A valid parent has no children, because the table is flat.
    return parent.isValid() ? 0 : announced_;
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    // HasCell checks against the stored rows. The announced rows are always a prefix of those, so
    // every index the view asks for passes.
    if (!HasCell(index.row(), index.column())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return rows_[index.row()][index.column()];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return kColumnTitles[section];
    }
    return {};
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& index) const {
    // ItemIsEditable is absent, so rows can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int ReportModel::AppendRow(const QString& firstCell) {
    // The row is only stored here, and the view is not told. For example, with 3 rows stored the
    // new row is index 3: RowCount counts it at once, but it appears only after AnnounceNewRows.
    rows_.push_back({firstCell, QString(), QString()});
    return StoredRowCount() - 1;
}

void ReportModel::AnnounceNewRows() {
    // When nothing is pending, no empty insert is signalled.
    if (announced_ == StoredRowCount()) {
        return;
    }
    // One insert covers the whole burst. For example, with 10 rows announced and 25 stored, rows
    // 10 to 24 are announced. announced_ is raised before endInsertRows, so rowCount already
    // answers 25 when the view asks.
    beginInsertRows({}, announced_, StoredRowCount() - 1);
    announced_ = StoredRowCount();
    endInsertRows();
}

void ReportModel::SetCell(int row, ResultColumn column, const QString& text) {
    const int columnIndex = static_cast<int>(column);
    if (!HasCell(row, columnIndex)) {
        return;
    }
    rows_[row][columnIndex] = text;
    // A row not yet announced has no index that the view knows. Its change is stored without a
    // signal and appears with the insert.
    if (row < announced_) {
        const QModelIndex changed = index(row, columnIndex);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

QString ReportModel::Cell(int row, ResultColumn column) const {
    const int columnIndex = static_cast<int>(column);
    return HasCell(row, columnIndex) ? rows_[row][columnIndex] : QString();
}

void ReportModel::DeleteRow(int row) {
    // Held rows are announced first, so the removal range matches what the view knows and the
    // stored and announced counts are equal.
    AnnounceNewRows();
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    // Both counts drop by one, so they stay equal.
    --announced_;
    endRemoveRows();
}

void ReportModel::DeleteRows(const std::vector<RowBlock>& blocks) {
    AnnounceNewRows();
    // The blocks must be sorted, disjoint and within the rows, as SelectedBlocks gives them. Only
    // the last block is checked: if it ends past the stored rows, nothing is deleted.
    if (blocks.empty() || blocks.back().Last >= StoredRowCount()) {
        return;
    }
    // A single reset covers any number of blocks, where removal signals would need one pair per
    // block.
    beginResetModel();
    // The rows between the blocks close up towards the top, each moved once.
    auto kept = rows_.begin() + blocks.front().First;
    // For example, 10 rows with blocks [2,3] and [6,6]: `kept` starts at 2, rows 4 and 5 move to 2
    // and 3, then rows 7 to 9 move to 4 to 6, and erasing from 7 leaves 7 rows.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto keptFrom = rows_.begin() + blocks[i].Last + 1;
        const auto keptTo = i + 1 < blocks.size() ? rows_.begin() + blocks[i + 1].First : rows_.end();
        kept = std::move(keptFrom, keptTo, kept);
    }
    rows_.erase(kept, rows_.end());
    announced_ = StoredRowCount();
    endResetModel();
}

void ReportModel::Renumber() {
    constexpr int kNumber = static_cast<int>(ResultColumn::Number);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Numbers start at 1, and every stored row is numbered, including rows not yet announced.
        rows_[row][kNumber] = QString::number(row + 1);
    }
    // Only announced rows have indexes in the view, so a list with none emits nothing.
    if (announced_ > 0) {
        emit dataChanged(index(0, kNumber), index(announced_ - 1, kNumber), {Qt::DisplayRole});
    }
}

void ReportModel::DeleteAllRows() {
    beginResetModel();
    rows_.clear();
    // This also gives back the memory a large result used.
    rows_.shrink_to_fit();
    announced_ = 0;
    endResetModel();
}

bool ReportModel::HasCell(int row, int column) const {
    return row >= 0 && row < StoredRowCount() && column >= 0 && column < kColumns;
}

ReportList::ReportList(QWidget* parent, const QRect& geometry, const QFont& font) : QTableView(parent) {
    setGeometry(geometry);
    setFont(font);
    setModel(&model_);
    // Single shot means one timeout per burst; the first append after it fires starts the next
    // hold.
    repaintHold_.setSingleShot(true);
    repaintHold_.setInterval(kRepaintHoldMs);
    connect(&repaintHold_, &QTimer::timeout, this, &ReportList::ShowNewRows);
    // Whole rows are selected, several at a time, which is what SelectedBlocks turns into row
    // blocks.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setMouseTracking(false);
    // A right click then emits customContextMenuRequested, which MainWindow answers with the
    // pop-up menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    HideInactiveSelection(this);

    QHeaderView* header = horizontalHeader();
    // Dragging changes only the order on screen; the model's column indexes stay put, so Cell and
    // SetCell are unaffected.
    header->setSectionsMovable(true);
    // The header is not clickable and there is no sorting, so view rows always match the model's
    // storage order.
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header is one line of the font plus 4 pixels high.
    header->setFixedHeight(QFontMetrics(font).height() + 4);
    for (int column = 0; column < ReportModel::kColumns; ++column) {
        setColumnWidth(column, kColumnWidths[column]);
    }

    // Rows of one fixed height: the view then never measures a row's contents.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    // Each row is one line of the font plus 2 pixels high.
    rows->setDefaultSectionSize(QFontMetrics(font).height() + 2);
}

int ReportList::RowCount() const {
    return model_.StoredRowCount();
}

int ReportList::AppendRow(const QString& firstCell) {
    const int row = model_.AppendRow(firstCell);
    HoldRepaint();
    return row;
}

// A shown list takes in the rows of a burst at the end of the hold; a hidden one at once.
void ReportList::HoldRepaint() {
    // A hidden list is not painted, so there is nothing to hold back, and rows are announced at
    // once.
    if (!isVisible()) {
        model_.AnnounceNewRows();
        return;
    }
    // Only the first append of a burst turns painting off and starts the timer. Later appends do
    // not restart it, so new rows appear at most 100 ms after the first.
    if (!repaintHold_.isActive()) {
        setUpdatesEnabled(false);
        repaintHold_.start();
    }
}

void ReportList::ShowNewRows() {
    // The rows are announced while updates are still off, so turning them on brings a single
    // repaint that includes every new row.
    repaintHold_.stop();
    model_.AnnounceNewRows();
    setUpdatesEnabled(true);
}

void ReportList::SetCell(int row, ResultColumn column, const QString& text) {
    // A cell of a row still being held is stored now and appears together with its row.
    model_.SetCell(row, column, text);
}

QString ReportList::Cell(int row, ResultColumn column) const {
    return model_.Cell(row, column);
}

void ReportList::DeleteRow(int row) {
    model_.DeleteRow(row);
}

void ReportList::DeleteAllRows() {
    // After the reset, a pending hold still fires, finds nothing to announce, and turns painting
    // back on.
    model_.DeleteAllRows();
}

// Counted from the selection's blocks, not row by row: asking the selection model row by row costs
// the whole selection for each row.
int ReportList::SelectedRowCount() const {
    int count = 0;
    // For example, blocks [2,4] and [7,7] count 3 + 1 = 4.
    for (const RowBlock& block : SelectedBlocks()) {
        count += block.Last - block.First + 1;
    }
    return count;
}

int ReportList::FirstSelectedRow() const {
    const std::vector<RowBlock> blocks = SelectedBlocks();
    return blocks.empty() ? -1 : blocks.front().First;
}

void ReportList::DeleteSelectedRows() {
    model_.DeleteRows(SelectedBlocks());
}

void ReportList::Renumber() {
    model_.Renumber();
}

std::vector<RowBlock> ReportList::SelectedBlocks() const {
    std::vector<RowBlock> blocks;
    // With whole-row selection, each range's top and bottom form a row block. Ranges from Ctrl- or
    // Shift-clicks may overlap or touch.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.isValid()) {
            blocks.push_back({range.top(), range.bottom()});
        }
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const RowBlock& a, const RowBlock& b) { return a.First < b.First; });
    std::vector<RowBlock> merged;
    for (const RowBlock& block : blocks) {
        // Touching blocks merge as well: [2,4] and [5,6] become [2,6]. Thanks to max, [2,6]
        // followed by [3,4] stays [2,6].
        if (!merged.empty() && block.First <= merged.back().Last + 1) {
            merged.back().Last = std::max(merged.back().Last, block.Last);
        } else {
            merged.push_back(block);
        }
    }
    return merged;
}

// A right press on empty space clears the selection, as a left one does, so that the pop-up menu
// that follows finds no row selected.
void ReportList::mousePressEvent(QMouseEvent* event) {
    // The position is in the viewport's coordinates, which is what indexAt expects.
    if (event->button() == Qt::RightButton && !indexAt(event->position().toPoint()).isValid()) {
        clearSelection();
    }
    // The base handler runs for every press, right presses on rows included.
    QTableView::mousePressEvent(event);
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, so by the time listDoubleClicked reaches OpenFirstSelectedLink
    // the selection already reflects the press.
    QTableView::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

}  // namespace ui
