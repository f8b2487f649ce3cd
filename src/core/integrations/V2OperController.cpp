/*
 * Drives a four-step settings wizard over a V2OperView. Step 0 takes the server address, step 1
 * the interface address checked with check_, and step 2 the account. Save writes the account
 * through ApplyV2Config and WriteV2Ini and then restarts the configuration server; step 3 shows
 * the summary. Open has to run first: it loads v2.ini and remembers the trimmed values, which
 * later steps compare against to decide whether a check or a save is needed. Each change the view
 * should show is announced through the optional changed callback.
 */
#include "core/integrations/V2OperController.h"

#include "core/deploy/ServiceRegistry.h"
#include "core/integrations/HttpGet.h"
#include "core/util/TextUtil.h"

#include <cctype>
#include <chrono>

namespace core {
namespace {

constexpr const char* kCheckUrl = "http://%s:%s/fmws/services/WsService?wsdl";
constexpr std::chrono::milliseconds kRestartPause{1000};

TV2ConfigInfo Trimmed(const TV2ConfigInfo& f) {
    auto t = [](const std::string& s) { return std::string(TrimBlanks(s)); };
    return {t(f.serverIp), t(f.serverPort), t(f.apiIp), t(f.apiPort), t(f.user), t(f.password)};
}

bool Same(const TV2ConfigInfo& a, const TV2ConfigInfo& b) {
    return a.serverIp == b.serverIp && a.serverPort == b.serverPort && a.apiIp == b.apiIp &&
           a.apiPort == b.apiPort && a.user == b.user && a.password == b.password;
}

bool IsHostChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could add a user, a path,
// a query or another port to the check's address.
bool IsHostText(const std::string& text) {
    // "[::1]" passes the bracketed branch; "[]" does not, and it then fails the plain test because
    // of its brackets.
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        for (size_t i = 1; i + 1 < text.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i])) && text[i] != ':' && text[i] != '.')
                return false;
        return true;
    }
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsHostChar(c))
            return false;
    return true;
}

bool IsPortText(const std::string& text) {
    // One to five digits, such as "80" or "99999".
    if (text.empty() || text.size() > 5)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::string V2InterfaceCheckUrl(const std::string& address, const std::string& port) {
    return FormatText(kCheckUrl, {address, port});
}

bool CheckV2Interface(const std::string& address, const std::string& port) {
    // The address and port are tested before the check address is built, so any other text is
    // refused without a request.
    if (!IsHostText(address) || !IsPortText(port))
        return false;
    try {
        HttpGetOptions options;
        options.followRedirects = true;
        std::string body;
        // A reply only counts when it has a body; a failed request or any exception gives false.
        return HttpGet(V2InterfaceCheckUrl(address, port), body, options) && !body.empty();
    } catch (...) {
        return false;
    }
}

V2OperController::V2OperController(Prompter& prompter, ServiceControl& services, InterfaceCheck check)
    : prompter_(prompter), services_(services), check_(std::move(check)) {}

void V2OperController::Message(const std::string& text, bool red) {
    view_.message = text;
    view_.messageRed = red;
    if (changed)
        changed();
}

bool V2OperController::Refuse(const std::string& text, V2OperView::Focus focus) {
    view_.focus = focus;
    Message(text, true);
    return false;
}

void V2OperController::Summary(const std::string& userText) {
    view_.summaryServer = view_.fields.serverIp + ":" + view_.fields.serverPort;
    view_.summaryInterface = view_.fields.apiIp + ":" + view_.fields.apiPort;
    view_.summaryUser = userText;
}

void V2OperController::Open() {
    view_ = V2OperView();
    saved_ = false;
    view_.fields = ReadV2Config();
    Summary(FormatText(v2_texts::kOpenedUserFormat, {view_.fields.user}));
    // The remembered values are trimmed, and so are the values compared with them, so blanks alone
    // never cause a check or a save.
    remembered_ = Trimmed(view_.fields);
    // A stored interface address opens the dialog on the summary step, 3.
    if (!remembered_.apiIp.empty())
        view_.step = 3;
    if (changed)
        changed();
}

void V2OperController::FieldsChanged(const TV2ConfigInfo& fields) {
    view_.fields = fields;
    view_.message.clear();
}

void V2OperController::Previous() {
    if (view_.step > 0)
        --view_.step;
    view_.focus = V2OperView::Focus::None;
    if (changed)
        changed();
}

void V2OperController::Close() {
    view_.closed = true;
    if (changed)
        changed();
}

bool V2OperController::CheckInterfaceStep() {
    const TV2ConfigInfo v = Trimmed(view_.fields);
    if (v.apiIp.empty())
        return Refuse(v2_texts::kEnterAddress, V2OperView::Focus::ApiIp);
    if (v.apiPort.empty())
        return Refuse(v2_texts::kEnterPort, V2OperView::Focus::ApiPort);
    // An unchanged interface address and port skip the network check.
    if (v.apiIp == remembered_.apiIp && v.apiPort == remembered_.apiPort)
        return true;
    view_.buttonsEnabled = false;
    view_.accountReadOnly = true;
    // Message calls changed, so the disabled buttons and the checking text are shown before the
    // check blocks. Without a check function the address counts as unreachable.
    Message(v2_texts::kChecking, false);
    bool reachable = check_ && check_(v.apiIp, v.apiPort);
    view_.buttonsEnabled = true;
    view_.accountReadOnly = false;
    if (!reachable)
        return Refuse(v2_texts::kUnreachable, V2OperView::Focus::ApiIp);
    return true;
}

bool V2OperController::Save() {
    const TV2ConfigInfo v = Trimmed(view_.fields);
    // When the trimmed values equal the remembered ones, nothing is written and the service is not
    // restarted.
    if (Same(v, remembered_))
        return true;
    view_.buttonsEnabled = false;
    Message(v2_texts::kSaving, false);
    // v2.ini is only written once the web application's file and the client copies are.
    if (!ApplyV2Config(v) || !WriteV2Ini(v)) {
        view_.buttonsEnabled = true;
        Message(v2_texts::kSaveFailed, true);
        return false;
    }
    saved_ = true;
    Message(v2_texts::kRestarting, false);
    // After the pause the configuration server is stopped and started again; neither call changes
    // what Save returns. remembered_ then takes the saved values, so an identical second save does
    // nothing.
    services_.Clock().Sleep(kRestartPause);
    std::string service(services::kConfigServer);
    services_.StartOrStopService(service, false, kWaitSeconds);
    services_.StartOrStopService(service, true, kWaitSeconds);
    view_.buttonsEnabled = true;
    remembered_ = v;
    return true;
}

bool V2OperController::Next(const TV2ConfigInfo& fields) {
    view_.fields = fields;
    view_.focus = V2OperView::Focus::None;
    if (view_.step == 3) {
        Close();
        return true;
    }
    const TV2ConfigInfo v = Trimmed(fields);
    switch (view_.step) {
    case 0:
        if (v.serverIp.empty())
            return Refuse(v2_texts::kEnterAddress, V2OperView::Focus::ServerIp);
        if (v.serverPort.empty())
            return Refuse(v2_texts::kEnterPort, V2OperView::Focus::ServerPort);
        // The interface fields start as the untrimmed server address and port, which step 1 then
        // offers for checking.
        view_.fields.apiIp = view_.fields.serverIp;
        view_.fields.apiPort = view_.fields.serverPort;
        break;
    case 1:
        if (!CheckInterfaceStep())
            return false;
        break;
    // Step 2, and any other step number, needs a user and a password and then saves. On success
    // the fields take the trimmed values and the wizard jumps to the summary.
    default:
        if (v.user.empty())
            return Refuse(v2_texts::kEnterUser, V2OperView::Focus::User);
        if (v.password.empty())
            return Refuse(v2_texts::kEnterPassword, V2OperView::Focus::Password);
        if (!Save())
            return false;
        view_.fields = v;
        view_.message.clear();
        Summary(FormatText(v2_texts::kSummaryUserFormat, {v.user}));
        view_.step = 3;
        if (changed)
            changed();
        return true;
    }
    ++view_.step;
    if (changed)
        changed();
    return true;
}

bool V2OperController::RemoveConfig() {
    // Cancel is the default answer. A refusal removes nothing and leaves the dialog open; after a
    // removal the dialog closes whatever RemoveV2Config returned.
    if (!prompter_.Ask(prompt_titles::kInformation, v2_texts::kConfirmRemove, PromptButtons::OkCancel,
                       PromptAnswer::Cancel))
        return false;
    bool removed = RemoveV2Config();
    Close();
    return removed;
}

} // namespace core
