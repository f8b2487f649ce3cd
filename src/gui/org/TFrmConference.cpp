/*
 * Shows the enterprise's groups in a four-column grid and lets a selected group be deleted or
 * handed over to another member. The page holds no data of its own: button clicks, the search
 * field and grid selection call into the ConferenceController, and the controller's onChange
 * callback brings the page back up to date through ShowState, which rebuilds the grid with
 * ShowRooms. The list is first loaded 200 ms after the page is shown for the first time. While the
 * controller reports loading, the grid is hidden; while it reports work, all inputs are disabled.
 */
#include "gui/org/TFrmConference.h"

#include "gui/org/TFrmUserSelect.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gui {

namespace t = core::conference_texts;

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

QPushButton* NewButton(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(Q(caption), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// When no picker is given, the page creates a QtUserPicker and owns it. The controller keeps a
// reference to whichever picker is used.
TFrmConference::TFrmConference(core::TIMRoot& root, core::UserPicker* picker, QWidget* parent)
    : QWidget(parent) {
    if (!picker) {
        ownPicker_ = std::make_unique<QtUserPicker>(root, this);
        picker = ownPicker_.get();
    }
    controller_ = std::make_unique<core::ConferenceController>(root, *picker);
    setObjectName("TFrmConference");
    setWindowTitle(Q(t::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(Q(t::kHeader), this);
    header->setObjectName("lblHeader");
    header->setWordWrap(true);
    layout->addWidget(header);

    auto* tools = new QHBoxLayout();
    delete_ = NewButton(t::kDeleteButton, "btnDelete", this);
    handOver_ = NewButton(t::kHandOverButton, "btnHandOver", this);
    tools->addWidget(delete_);
    tools->addWidget(handOver_);
    tools->addStretch(1);
    tools->addWidget(new QLabel(Q(t::kSearchLabel), this));
    keyword_ = new QLineEdit(this);
    keyword_->setObjectName("edtKeyword");
    // The field accepts at most core::kRoomSearchLimit characters.
    keyword_->setMaxLength(static_cast<int>(core::kRoomSearchLimit));
    tools->addWidget(keyword_);
    search_ = NewButton(t::kSearchButton, "btnSearch", this);
    tools->addWidget(search_);
    layout->addLayout(tools);

    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName("grdRooms");
    grid_->setHorizontalHeaderLabels(
        {Q(t::kColumnName), Q(t::kColumnOwner), Q(t::kColumnCreated), Q(t::kColumnLastUsed)});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);

    loading_ = new QLabel(Q(t::kLoading), this);
    loading_->setObjectName("pnlLoading");
    loading_->setAlignment(Qt::AlignCenter);
    loading_->hide();
    layout->addWidget(loading_);
    work_ = new QLabel(this);
    work_->setObjectName("pnlWorkStatus");
    work_->setAlignment(Qt::AlignCenter);
    work_->hide();
    layout->addWidget(work_);

    auto* bottom = new QHBoxLayout();
    count_ = new QLabel(QString::fromStdString(controller_->CountLine()), this);
    count_->setObjectName("lblCount");
    back_ = NewButton(t::kBackButton, "btnBack", this);
    bottom->addWidget(count_);
    bottom->addStretch(1);
    bottom->addWidget(back_);
    layout->addLayout(bottom);

    // Both actions start disabled and stay that way until ShowState takes their state from the
    // controller.
    delete_->setEnabled(false);
    handOver_->setEnabled(false);

    // Every change in the controller's state comes back to the page through this callback.
    controller_->onChange = [this] {
        ShowState();
        // The page repaints before a deletion or a transfer starts.
        if (!controller_->WorkStatus().empty() || controller_->Loading())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Only the first argument of currentCellChanged, the new current row, is passed to the
    // controller.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { controller_->SelectRow(row); });
    // The button and Enter in the field both start the same search with the field's current text.
    connect(search_, &QPushButton::clicked, this,
            [this] { controller_->Search(keyword_->text().toStdString()); });
    connect(keyword_, &QLineEdit::returnPressed, this,
            [this] { controller_->Search(keyword_->text().toStdString()); });
    connect(back_, &QPushButton::clicked, this, [this] { controller_->BackToList(); });
    connect(delete_, &QPushButton::clicked, this, [this] { controller_->DeleteRoom(); });
    connect(handOver_, &QPushButton::clicked, this, [this] { controller_->HandOverRoom(); });
}

// The callback is cleared before the members are destroyed, so the controller can no longer call
// ShowState on a page that is being destroyed.
TFrmConference::~TFrmConference() {
    controller_->onChange = nullptr;
}

// Only the first showing loads the list. The empty keyword is passed after a 200 ms delay, so the
// page is painted before the load starts.
void TFrmConference::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    QTimer::singleShot(200, this, [this] { controller_->LoadList(std::string()); });
}

// Signals are blocked while the rows are rebuilt and the cursor is restored. Without this, each
// change of current cell would call controller_->SelectRow and feed the controller's own cursor
// back to it.
void TFrmConference::ShowRooms() {
    const core::RoomTable& rooms = controller_->Rooms();
    grid_->blockSignals(true);
    grid_->setRowCount(0);
    int row = 0;
    for (const core::RoomRow& room : rooms.rows) {
        grid_->insertRow(row);
        // The column order matches the header labels: name, owner, created, last used.
        const std::string* values[] = {&room.RoomName, &room.RoomOwner, &room.CreateDate, &room.LastUseDate};
        for (int col = 0; col < 4; ++col)
            grid_->setItem(row, col, new QTableWidgetItem(QString::fromStdString(*values[col])));
        ++row;
    }
    grid_->resizeColumnsToContents();
    // The cursor is restored only when it points at an existing row. For example, with 3 rows a
    // cursor of -1 or of 3 leaves no current cell.
    if (rooms.cursor >= 0 && rooms.cursor < row)
        grid_->setCurrentCell(rooms.cursor, 0);
    grid_->blockSignals(false);
}

// While WorkStatus() is non-empty, the status text replaces the count line and every input is
// disabled. When it is empty, each button follows its own enable flag from the controller. During
// loading the grid is hidden and is not rebuilt.
void TFrmConference::ShowState() {
    const core::ConferenceController& c = *controller_;
    bool working = !c.WorkStatus().empty();
    loading_->setVisible(c.Loading());
    grid_->setVisible(!c.Loading());
    if (!c.Loading())
        ShowRooms();
    work_->setText(QString::fromStdString(c.WorkStatus()));
    work_->setVisible(working);
    count_->setText(QString::fromStdString(c.CountLine()));
    count_->setVisible(!working);
    delete_->setEnabled(c.ActionsEnabled() && !working);
    handOver_->setEnabled(c.ActionsEnabled() && !working);
    search_->setEnabled(c.SearchEnabled() && !working);
    back_->setEnabled(c.BackEnabled() && !working);
    keyword_->setEnabled(!working);
    grid_->setEnabled(!working);
}

} // namespace gui
