/*
 * Declares the page that lists the enterprise's groups with their owners and deletes a group or
 * hands it over to another member. The accessors expose the controller and each widget, so callers
 * can drive and inspect the page directly.
 */
#pragma once
// The page "会议室管理": the enterprise's groups with their owners; a group deleted or handed over to
// another member.

#include "core/org/ConferenceController.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace core {
class UserPicker;
}

namespace gui {

// Owns the controller and, when no picker is supplied, the user picker that the controller uses.
class TFrmConference : public QWidget {
    Q_OBJECT
public:
    // Without a picker the page uses the dialog "人员选择".
    explicit TFrmConference(core::TIMRoot& root, core::UserPicker* picker = nullptr,
                            QWidget* parent = nullptr);
    ~TFrmConference() override;

    core::ConferenceController& Controller() { return *controller_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* HandOverButton() const { return handOver_; }
    QPushButton* SearchButton() const { return search_; }
    QPushButton* BackButton() const { return back_; }
    QLineEdit* SearchField() const { return keyword_; }
    QLabel* CountLabel() const { return count_; }
    QLabel* WorkStatusPanel() const { return work_; }
    QLabel* LoadingPanel() const { return loading_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowState();
    void ShowRooms();

    // This member is declared before controller_, so it is destroyed after it. The controller
    // therefore never outlives the picker it refers to.
    std::unique_ptr<core::UserPicker> ownPicker_;
    std::unique_ptr<core::ConferenceController> controller_;
    QTableWidget* grid_;
    QPushButton* delete_;
    QPushButton* handOver_;
    QPushButton* search_;
    QPushButton* back_;
    QLineEdit* keyword_;
    QLabel* count_;
    QLabel* work_;
    QLabel* loading_;
    // Set on the first showEvent so that the list is loaded only once.
    bool shownOnce_ = false;
};

} // namespace gui
