#pragma once
// A fake of the SMS provider's SOAP 1.1 service on 127.0.0.1: it knows one account, checks the digests
// the console sends in ModuleAuth, and records every request.

#include "core/integrations/WebLinks.h"
#include "support/LoopbackAcceptor.h"

#include <atomic>
#include <mutex>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

class FakeSmsProvider {
public:
    // Fields stay empty from the point where parsing stops: a malformed body, a root that is not
    // Envelope, or an _strAuth that does not parse.
    struct Request {
        std::string requestLine;
        std::string contentType;
        std::string soapAction;
        std::string body;
        std::string callName; // local name of the element in soap:Body
        std::string callNamespace;
        // The raw text of _strAuth, which is itself an XML document that Parse loads a second time
        // for the three fields below.
        std::string strAuth;
        std::string strInfo;
        // The fields of _strAuth.
        std::string loginName, loginPwd, auth;
    };

    // login and password form the one known account. param1 is an Auth value accepted in the bound
    // form of the check, and pid goes back in a successful reply.
    FakeSmsProvider(std::string login, std::string password, std::string param1, int pid)
        : login_(std::move(login)), password_(std::move(password)), param1_(std::move(param1)), pid_(pid) {}

    // The port comes from acceptor_, so the URL is only known once the object exists.
    std::string Endpoint() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.port()) + "/Service_Zorb3rd.asmx";
    }
    // The reply's result text instead of the account check ("" goes back to the check).
    void ReplyWith(const std::string& result) {
        std::lock_guard<std::mutex> lock(mutex_);
        fixedResult_ = result;
    }
    // Answer every call with a SOAP fault and status 500.
    void Fail(bool on) { fail_ = on; }
    // Returns a copy taken under the lock, so a test can inspect it while further requests are
    // still being recorded.
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    // Matches case-insensitively by searching a lowercased copy, so name must be passed in lower
    // case. Offsets found in the copy are valid in head because tolower keeps the length. The key
    // starts with CRLF, so the request line is never matched and the caller must pass the head
    // with the final CRLF kept. Only leading spaces are trimmed. Example: "...\r\nContent-Length:
    // 42\r\n" with "content-length" gives " 42", then "42".
    static std::string Header(const std::string& head, const std::string& name) {
        std::string lower = head;
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string key = "\r\n" + name + ":";
        size_t at = lower.find(key);
        if (at == std::string::npos)
            return "";
        size_t start = at + key.size();
        size_t end = head.find("\r\n", start);
        std::string value = head.substr(start, end - start);
        while (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        return value;
    }

    // Drops any prefix up to the first colon: "soap:Body" becomes "Body", and "Envelope" is
    // returned as is.
    static std::string LocalName(const char* name) {
        std::string n(name);
        size_t colon = n.find(':');
        return colon == std::string::npos ? n : n.substr(colon + 1);
    }

    Request Parse(const std::string& head, const std::string& body) {
        Request r;
        r.requestLine = head.substr(0, head.find("\r\n"));
        r.contentType = Header(head, "content-type");
        r.soapAction = Header(head, "soapaction");
        r.body = body;
        pugi::xml_document doc;
        if (!doc.load_buffer(body.data(), body.size()))
            return r;
        pugi::xml_node envelope = doc.document_element();
        if (LocalName(envelope.name()) != "Envelope")
            return r;
        // Every Body child of the envelope is visited, so if there are several, the last one's
        // fields win. The call is the Body's first child. Its namespace is read from a literal
        // xmlns attribute, so a prefixed call leaves callNamespace empty.
        for (pugi::xml_node part : envelope.children()) {
            if (LocalName(part.name()) != "Body")
                continue;
            pugi::xml_node call = part.first_child();
            r.callName = LocalName(call.name());
            r.callNamespace = call.attribute("xmlns").value();
            r.strAuth = call.child_value("_strAuth");
            r.strInfo = call.child_value("_strInfo");
        }
        pugi::xml_document auth;
        if (auth.load_string(r.strAuth.c_str())) {
            pugi::xml_node data = auth.child("UserData");
            r.loginName = data.child_value("LoginName");
            r.loginPwd = data.child_value("LoginPwd");
            r.auth = data.child_value("Auth");
        }
        return r;
    }

    // A non-empty fixed result overrides the check. Otherwise the call succeeds only for
    // ModuleAuth with this exact module info and the right login. checked accepts a LoginPwd equal
    // to the Md5OfBytes digest of login, password and whatever Auth was sent. bound requires Auth
    // to equal param1 and the digest to be taken over param1. Success gives ReturnCode 11 plus the
    // PID; every other case gives ReturnCode 10.
    std::string Result(const Request& r) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!fixedResult_.empty())
                return fixedResult_;
        }
        bool checked = r.loginName == login_ && r.loginPwd == core::Md5OfBytes(login_ + password_ + r.auth);
        bool bound = r.loginName == login_ && r.auth == param1_ &&
                     r.loginPwd == core::Md5OfBytes(login_ + password_ + param1_);
        if (r.callName == "ModuleAuth" && r.strInfo == "<UserData><ModuleID>2</ModuleID></UserData>" &&
            (checked || bound))
            return "<Result><ReturnCode>11</ReturnCode><PID>" + std::to_string(pid_) + "</PID></Result>";
        return "<Result><ReturnCode>10</ReturnCode></Result>";
    }

    // Reads until the head and Content-Length body bytes are in. Example: with the blank line
    // found at offset 100 and a length of 50, reading stops once 154 bytes are held. headEnd + 2
    // keeps the CRLF that ends the last header, which Header needs. A missing Content-Length means
    // an empty body. If the peer closes before the head is complete, nothing is recorded or
    // answered.
    void Respond(int client) {
        std::string data;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        while (true) {
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                std::string len = Header(data.substr(0, headEnd + 2), "content-length");
                length = len.empty() ? 0 : std::stoul(len);
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length)
                break;
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<size_t>(n));
        }
        if (headEnd == std::string::npos)
            return;
        Request r = Parse(data.substr(0, headEnd + 2), data.substr(headEnd + 4, length));
        std::string status = "200 OK";
        std::string reply;
        // A fault reply ignores the request's content, but the request is still recorded below.
        if (fail_) {
            status = "500 Internal Server Error";
            reply = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                    "<faultcode>soap:Server</faultcode><faultstring>down</faultstring></soap:Fault>"
                    "</soap:Body></soap:Envelope>";
        } else {
            pugi::xml_document doc;
            // Prefixed names are written as literal element names. The response element is
            // ModuleAuthResponse whatever call came in.
            pugi::xml_node env = doc.append_child("soap:Envelope");
            env.append_attribute("xmlns:soap") = "http://schemas.xmlsoap.org/soap/envelope/";
            pugi::xml_node answer = env.append_child("soap:Body").append_child("ModuleAuthResponse");
            answer.append_attribute("xmlns") = "http://tempuri.org/";
            // Result's XML is stored as text content, so pugixml escapes it inside
            // ModuleAuthResult rather than nesting it as elements.
            answer.append_child("ModuleAuthResult").text().set(Result(r).c_str());
            // Collects pugixml's output into a string so that Content-Length can be computed from
            // it.
            struct Writer : pugi::xml_writer {
                std::string out;
                void write(const void* data, size_t size) override {
                    out.append(static_cast<const char*>(data), size);
                }
            } writer;
            doc.save(writer, "", pugi::format_raw);
            reply = writer.out;
        }
        {
            // Recording before the write means a test that has received the reply already finds
            // this request in Requests().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
        }
        std::string answer =
            "HTTP/1.1 " + status +
            "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + std::to_string(reply.size()) +
            "\r\nConnection: close\r\n\r\n" + reply;
        // The count returned by write is discarded.
        ssize_t written = ::write(client, answer.data(), answer.size());
        (void)written;
    }

    std::string login_, password_, param1_;
    int pid_;
    std::atomic<bool> fail_{false};
    std::mutex mutex_;
    std::string fixedResult_;
    std::vector<Request> requests_;
    // Declared last, so it is built after the members its callback uses and destroyed before them.
    LoopbackAcceptor acceptor_{[this](int client) { Respond(client); }};
};

} // namespace testsupport
