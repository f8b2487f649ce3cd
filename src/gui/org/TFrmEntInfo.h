#pragma once
// The page "企业信息": the enterprise's record with its lookup lists, saved with "保存" ("下一步" in
// guide mode).

#include "core/org/EntInfoController.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gui {

class TFrmEntInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFrmEntInfo(core::TIMRoot& root, QWidget* parent = nullptr);

    core::EntInfoController& Controller() { return controller_; }
    QLineEdit* Edit(core::EntField field) const;
    QPlainTextEdit* Description() const { return description_; }
    QDateEdit* Founded() const { return founded_; }
    QComboBox* List(core::EntField field) const;
    QLineEdit* DomainEdit() const { return domain_; }
    QPushButton* SaveButton() const { return save_; }
    QLabel* LoadingPanel() const { return loading_; }
    QWidget* FieldsPanel() const { return fields_; }

    // The load after the first showing (the page's 200 ms timer calls it).
    void LoadData();
    // "保存" / "下一步".
    void Save();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowView();
    // The five lists with their entries and selections.
    void ShowLists();
    void FillList(QComboBox* list, const std::vector<std::string>& entries, const std::string& selected);
    void ReadView();
    void CutDescription();

    core::EntInfoController controller_;
    QLineEdit* shortName_;
    QLineEdit* fullName_;
    QLineEdit* webSite_;
    QPlainTextEdit* description_;
    QDateEdit* founded_;
    QLineEdit* domain_;
    QComboBox* industry_;
    QComboBox* subIndustry_;
    QComboBox* province_;
    QComboBox* city_;
    QComboBox* district_;
    QLineEdit* address_;
    QLineEdit* contact_;
    QLineEdit* email_;
    QLineEdit* tel_;
    QLineEdit* qq_;
    QPushButton* save_;
    QLabel* loading_;
    QWidget* fields_;
    bool shownOnce_ = false;
};

} // namespace gui
