/*
 * Edits the enterprise's record in a form whose values travel through the EntInfoController's
 * view. ShowView copies the view into the widgets, and ReadView copies the widgets back into the
 * view just before Save. The record is loaded 200 ms after the first showing, with the form hidden
 * behind a loading label until then. Choosing an industry, province or city hands the choice to
 * the controller and refills the lookup lists from its view. The email, telephone and QQ fields
 * drop characters that core::KeyAllowed rejects, whether they come from keys or from an input
 * method. The description is cut to its field limit, counted in code points.
 */
#include "gui/org/TFrmEntInfo.h"

#include "core/app/TIMRoot.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gui {

namespace t = core::entinfo_texts;
using core::EntField;

namespace {

// This is the origin of the day count held in view.founded. For example, a count of 2 is
// 1900-01-01.
const QDate kDayZero(1899, 12, 30);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Each line edit's maximum length comes from the controller's limit for its field.
QLineEdit* NewEdit(QWidget* parent, const char* name, EntField field) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(static_cast<int>(core::FieldLimit(field)));
    return edit;
}

// The lists are not editable, so only their own entries can be selected.
QComboBox* NewList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->setMinimumWidth(120);
    return list;
}

// No selection (index -1) becomes an empty string. FillList in turn treats an empty string as no
// selection, so values round-trip.
std::string Selected(const QComboBox* list) {
    return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
}

} // namespace

TFrmEntInfo::TFrmEntInfo(core::TIMRoot& root, QWidget* parent) : QWidget(parent), controller_(root) {
    setObjectName("TFrmEntInfo");
    setWindowTitle(Q(t::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(Q(t::kHeader), this);
    header->setObjectName("lblHeader");
    header->setWordWrap(true);
    layout->addWidget(header);

    fields_ = new QWidget(this);
    fields_->setObjectName("pnlFields");
    auto* form = new QFormLayout(fields_);
    shortName_ = NewEdit(fields_, "edtShortName", EntField::ShortName);
    fullName_ = NewEdit(fields_, "edtFullName", EntField::FullName);
    webSite_ = NewEdit(fields_, "edtWebSite", EntField::WebSite);
    description_ = new QPlainTextEdit(fields_);
    description_->setObjectName("memDescription");
    description_->setFixedHeight(60);
    founded_ = new QDateEdit(fields_);
    founded_->setObjectName("dtpFounded");
    founded_->setCalendarPopup(true);
    founded_->setDisplayFormat("yyyy-MM-dd");
    domain_ = new QLineEdit(fields_);
    domain_->setObjectName("edtDomain");
    // The domain field is read-only and hidden, yet ShowView still fills it.
    domain_->setReadOnly(true);
    domain_->hide();
    industry_ = NewList(fields_, "cbIndustry");
    subIndustry_ = NewList(fields_, "cbSubIndustry");
    province_ = NewList(fields_, "cbProvince");
    city_ = NewList(fields_, "cbCity");
    district_ = NewList(fields_, "cbDistrict");
    address_ = NewEdit(fields_, "edtAddress", EntField::Address);
    contact_ = NewEdit(fields_, "edtContact", EntField::Contact);
    email_ = NewEdit(fields_, "edtEmail", EntField::Email);
    tel_ = NewEdit(fields_, "edtTel", EntField::Tel);
    qq_ = NewEdit(fields_, "edtQQ", EntField::QQ);

    form->addRow(Q(t::kShortNameLabel), shortName_);
    form->addRow(Q(t::kFullNameLabel), fullName_);
    form->addRow(Q(t::kWebSiteLabel), webSite_);
    form->addRow(Q(t::kDescriptionLabel), description_);
    form->addRow(Q(t::kFoundedLabel), founded_);
    auto* industries = new QHBoxLayout();
    industries->addWidget(industry_);
    industries->addWidget(subIndustry_);
    industries->addStretch(1);
    form->addRow(Q(t::kIndustryLabel), industries);
    auto* region = new QHBoxLayout();
    region->addWidget(province_);
    region->addWidget(city_);
    region->addWidget(district_);
    region->addStretch(1);
    form->addRow(Q(t::kRegionLabel), region);
    form->addRow(Q(t::kAddressLabel), address_);
    form->addRow(Q(t::kContactLabel), contact_);
    form->addRow(Q(t::kEmailLabel), email_);
    form->addRow(Q(t::kTelLabel), tel_);
    form->addRow(Q(t::kQQLabel), qq_);
    layout->addWidget(fields_);

    loading_ = new QLabel(Q(t::kLoading), this);
    loading_->setObjectName("pnlLoading");
    loading_->setAlignment(Qt::AlignCenter);
    loading_->hide();
    layout->addWidget(loading_);

    // The caption is set again after loading, because it comes from the controller's state.
    save_ = new QPushButton(Q(controller_.SaveCaption()), this);
    save_->setObjectName("Btn_Save");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(save_);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // Only these three edits are filtered, and eventFilter relies on that when it maps the watched
    // object to a field.
    for (QLineEdit* edit : {email_, tel_, qq_})
        edit->installEventFilter(this);
    // This runs on every change to the text, including the change CutDescription makes itself.
    connect(description_, &QPlainTextEdit::textChanged, this, &TFrmEntInfo::CutDescription);
    // A choice refills only the lists below it; what has been typed into the other fields stays.
    connect(industry_, &QComboBox::activated, this, [this] {
        // ShowLists rebuilds all five lists from the view, including the list that was just
        // chosen, so each selection shown is the one the controller kept.
        controller_.ChooseIndustry(Selected(industry_));
        ShowLists();
    });
    connect(province_, &QComboBox::activated, this, [this] {
        controller_.ChooseProvince(Selected(province_));
        ShowLists();
    });
    connect(city_, &QComboBox::activated, this, [this] {
        controller_.ChooseCity(Selected(city_));
        ShowLists();
    });
    // Sub-industry and district have no list below them, so nothing is refilled after these
    // choices.
    connect(subIndustry_, &QComboBox::activated, this,
            [this] { controller_.ChooseSubIndustry(Selected(subIndustry_)); });
    connect(district_, &QComboBox::activated, this,
            [this] { controller_.ChooseDistrict(Selected(district_)); });
    connect(save_, &QPushButton::clicked, this, &TFrmEntInfo::Save);
}

// Only the eight line edits are mapped. Any other field gives nullptr, and Save uses that to skip
// setting focus.
QLineEdit* TFrmEntInfo::Edit(EntField field) const {
    switch (field) {
    case EntField::ShortName:
        return shortName_;
    case EntField::FullName:
        return fullName_;
    case EntField::WebSite:
        return webSite_;
    case EntField::Address:
        return address_;
    case EntField::Contact:
        return contact_;
    case EntField::Email:
        return email_;
    case EntField::Tel:
        return tel_;
    case EntField::QQ:
        return qq_;
    default:
        return nullptr;
    }
}

// Only the five lookup lists are mapped; every other field gives nullptr.
QComboBox* TFrmEntInfo::List(EntField field) const {
    switch (field) {
    case EntField::Industry:
        return industry_;
    case EntField::SubIndustry:
        return subIndustry_;
    case EntField::Province:
        return province_;
    case EntField::City:
        return city_;
    case EntField::District:
        return district_;
    default:
        return nullptr;
    }
}

// Until LoadData runs 200 ms later, the form is hidden behind the loading label and Save is
// disabled. Later showings change nothing.
void TFrmEntInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    loading_->show();
    fields_->hide();
    save_->setEnabled(false);
    QTimer::singleShot(200, this, &TFrmEntInfo::LoadData);
}

// The form is shown only after the controller has loaded and ShowView has filled the widgets. The
// save button's caption and enabled state are then taken from the controller.
void TFrmEntInfo::LoadData() {
    controller_.Load();
    ShowView();
    loading_->hide();
    fields_->show();
    save_->setText(Q(controller_.SaveCaption()));
    save_->setEnabled(controller_.ButtonEnabled());
}

bool TFrmEntInfo::eventFilter(QObject* watched, QEvent* event) {
    // Any watched object that is not the email or telephone edit is treated as QQ. This holds
    // because the filter is installed on those three edits only.
    EntField field = watched == email_ ? EntField::Email : watched == tel_ ? EntField::Tel : EntField::QQ;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QString text = key->text();
        // Backspace, keys with no text and keys whose first character is not printable (arrows,
        // Enter, control combinations) always pass. Only the first character of a printable key is
        // checked.
        if (key->key() != Qt::Key_Backspace && !text.isEmpty() && text.at(0).isPrint() &&
            !core::KeyAllowed(field, text.at(0).unicode()))
            return true; // dropped
    } else if (event->type() == QEvent::InputMethod) {
        // Characters typed through an input method are keys as well: those the field does not take
        // are dropped from what the input method commits.
        auto* input = static_cast<QInputMethodEvent*>(event);
        // Each code point of the committed text is kept only if the field allows it. The event is
        // rewritten only when something was removed, and the replacement range is kept as it was.
        QString kept;
        for (char32_t c : input->commitString().toUcs4())
            if (core::KeyAllowed(field, c))
                kept += QString::fromUcs4(&c, 1);
        if (kept != input->commitString())
            input->setCommitString(kept, input->replacementStart(), input->replacementLength());
    }
    // Everything that was not dropped goes on to the base class and then to the edit.
    return QWidget::eventFilter(watched, event);
}

// The length is counted in code points (toUcs4), so a character outside the Basic Multilingual
// Plane counts once. Example: with a limit of 3 and 4 code points typed, the first 3 are kept.
// setPlainText fires textChanged again, but that second call is within the limit and returns at
// once.
void TFrmEntInfo::CutDescription() {
    size_t limit = core::FieldLimit(EntField::Description);
    QString text = description_->toPlainText();
    if (static_cast<size_t>(text.toUcs4().size()) <= limit)
        return;
    QList<uint> cut = text.toUcs4().mid(0, static_cast<qsizetype>(limit));
    description_->setPlainText(QString::fromUcs4(reinterpret_cast<const char32_t*>(cut.data()), cut.size()));
    // The cursor is put back at the end, after the text that was kept.
    description_->moveCursor(QTextCursor::End);
}

// The list is cleared before it is refilled. An empty selected value, or one that findText cannot
// match exactly, gives index -1, which means no selection.
void TFrmEntInfo::FillList(QComboBox* list, const std::vector<std::string>& entries,
                           const std::string& selected) {
    list->clear();
    for (const std::string& entry : entries)
        list->addItem(Q(entry));
    list->setCurrentIndex(selected.empty() ? -1 : list->findText(Q(selected), Qt::MatchExactly));
}

void TFrmEntInfo::ShowView() {
    const core::EntInfoView& v = controller_.view;
    shortName_->setText(Q(v.shortName));
    fullName_->setText(Q(v.fullName));
    fullName_->setToolTip(Q(v.fullNameHint));
    fullName_->setPlaceholderText(Q(v.fullNameHint));
    webSite_->setText(Q(v.webSite));
    // The description is replaced only when it differs. setPlainText would otherwise fire
    // CutDescription and reset the cursor for no change.
    if (description_->toPlainText() != Q(v.description))
        description_->setPlainText(Q(v.description));
    // Example: founded 2.0 shows 1900-01-01. A value of 0 or less shows today's date, and a
    // fraction is dropped. If a date was substituted this way, saving writes it back as a day
    // count.
    founded_->setDate(v.founded > 0 ? kDayZero.addDays(static_cast<qint64>(v.founded))
                                    : QDate::currentDate());
    domain_->setText(Q(v.domain));
    ShowLists();
    address_->setText(Q(v.address));
    contact_->setText(Q(v.contact));
    email_->setText(Q(v.email));
    tel_->setText(Q(v.tel));
    qq_->setText(Q(v.qq));
}

void TFrmEntInfo::ShowLists() {
    const core::EntInfoView& v = controller_.view;
    FillList(industry_, v.industries, v.industry);
    FillList(subIndustry_, v.subIndustries, v.subIndustry);
    FillList(province_, v.provinces, v.province);
    FillList(city_, v.cities, v.city);
    FillList(district_, v.districts, v.district);
}

// Copies every widget back into the controller's view. Save calls this first, so the controller
// always saves what the form shows.
void TFrmEntInfo::ReadView() {
    core::EntInfoView& v = controller_.view;
    v.shortName = shortName_->text().toStdString();
    v.fullName = fullName_->text().toStdString();
    v.webSite = webSite_->text().toStdString();
    v.description = description_->toPlainText().toStdString();
    // The date is written as a whole number of days from the origin. For example, 1900-01-01 gives
    // 2.0.
    v.founded = static_cast<double>(kDayZero.daysTo(founded_->date()));
    v.industry = Selected(industry_);
    v.subIndustry = Selected(subIndustry_);
    v.province = Selected(province_);
    v.city = Selected(city_);
    v.district = Selected(district_);
    v.address = address_->text().toStdString();
    v.contact = contact_->text().toStdString();
    v.email = email_->text().toStdString();
    v.tel = tel_->text().toStdString();
    v.qq = qq_->text().toStdString();
}

// The button is disabled while the controller saves and is then set from ButtonEnabled. If the
// save fails, focus moves to the field the controller names, but only when that field is one of
// the line edits.
void TFrmEntInfo::Save() {
    ReadView();
    save_->setEnabled(false);
    bool saved = controller_.Save();
    save_->setEnabled(controller_.ButtonEnabled());
    if (!saved)
        if (QLineEdit* edit = Edit(controller_.FocusField()))
            edit->setFocus();
}

} // namespace gui
