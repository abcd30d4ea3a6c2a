/*
 * Talks to a CUPS scheduler to list queues, to judge whether one takes jobs and to send bytes to
 * one unchanged. Each public function gets its own connection from connect(), and the unique_ptr
 * wrappers release connection and reply on every return path, so calls share no state here. Queue
 * names handed in pass validName() before a request carries them. Failures come back as values: an
 * empty list, a state or an error text.
 */
#include "cups_queues.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace brisko::cups {

namespace {

// How long connecting and each exchange with the scheduler may take.
constexpr int connectLimitMs = 5000;
// In seconds, as httpSetTimeout() takes them, while httpConnect2() takes milliseconds.
constexpr double exchangeLimitSeconds = 10.0;

struct HttpCloser
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// Gives up on an exchange that has waited past the limit instead of waiting for ever.
int giveUp(http_t *, void *)
{
    // CUPS calls this when the limit has passed; 0 ends the exchange, any other value would keep
    // waiting.
    return 0;
}

Connection connect(const Scheduler &scheduler)
{
    const std::string host = scheduler.server.empty() ? std::string(cupsServer()) : scheduler.server;
    int port = ippPort();
    std::string name = host;
    // "host:port"; a socket path (starting with "/") has no port, and an IPv6 address with
    // several ":" is taken whole.
    const size_t colon = host.rfind(':');
    // The first and the last ":" must be the same one. "localhost:8631" gives the name "localhost"
    // and port 8631; "::1" stays whole and keeps the default port.
    if (!host.empty() && host.front() != '/' && colon != std::string::npos && host.find(':') == colon) {
        name = host.substr(0, colon);
        port = std::atoi(host.c_str() + colon + 1);
    }
    http_t *http = httpConnect2(name.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, connectLimitMs, nullptr);
    // A failed connect gives a null Connection, which every caller has to test.
    if (http)
        httpSetTimeout(http, exchangeLimitSeconds, giveUp, nullptr);
    return Connection(http);
}

// A queue name as CUPS allows it: printable, no spaces, no "/", "#" or "\\"; anything else
// cannot name a queue and is never put into a request.
bool validName(std::string_view name)
{
    if (name.empty() || name.size() > 127)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up, as in UTF-8 names, would be negative and fail
        // the test against the space.
        const auto u = static_cast<unsigned char>(c);
        return u > ' ' && u != 0x7f && c != '/' && c != '#' && c != '\\';
    });
}

std::string printerUri(std::string_view name)
{
    char uri[HTTP_MAX_URI];
    // The "%s" below needs a terminating zero, which a string_view does not promise.
    const std::string copy(name);
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s", copy.c_str());
    return uri;
}

} // namespace

std::vector<std::string> listPrinters(const Scheduler &scheduler)
{
    std::vector<std::string> names;
    Connection http = connect(scheduler);
    if (!http)
        return names;
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    // cupsDoRequest() frees the request itself, so only the reply gets an owner.
    Ipp response(cupsDoRequest(http.get(), request, "/"));
    // IPP's success codes end at this one; anything above is an error.
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return names;
    for (ipp_attribute_t *attribute = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME); attribute;
         attribute = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME)) {
        if (const char *name = ippGetString(attribute, 0, nullptr))
            names.emplace_back(name);
    }
    return names;
}

PrinterState printerState(const Scheduler &scheduler, std::string_view name)
{
    if (!validName(name))
        return PrinterState::Missing;
    Connection http = connect(scheduler);
    if (!http)
        return PrinterState::Missing;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).c_str());
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    Ipp response(cupsDoRequest(http.get(), request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return PrinterState::Missing;
    ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A reply that lacks either attribute counts as not ready, so Ready needs both facts
    // confirmed.
    if (!state || !accepting || ippGetInteger(state, 0) == IPP_PSTATE_STOPPED || !ippGetBoolean(accepting, 0))
        return PrinterState::NotReady;
    return PrinterState::Ready;
}

RawJobResult sendRawJob(const Scheduler &scheduler, std::string_view printerName, std::string_view documentName, std::string_view bytes)
{
    RawJobResult result;
    if (bytes.empty()) {
        result.error = "nothing to print";
        return result;
    }
    if (!validName(printerName)) {
        result.error = "not a print queue name";
        return result;
    }
    Connection http = connect(scheduler);
    if (!http) {
        result.error = "the print service cannot be reached";
        return result;
    }
    const std::string printer(printerName);
    const std::string document(documentName);
    const int job = cupsCreateJob(http.get(), printer.c_str(), document.c_str(), 0, nullptr);
    if (job <= 0) {
        result.error = std::string("the job was refused: ") + cupsLastErrorString();
        return result;
    }
    // From here on a job exists, so every failure has to cancel it. Callers build the text before
    // this runs, because the cancel request replaces CUPS's last error.
    const auto abandon = [&](const std::string &why) {
        result.error = why;
        cupsCancelJob2(http.get(), printer.c_str(), job, 0);
        return result;
    };
    if (cupsStartDocument(http.get(), printer.c_str(), job, document.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return abandon(std::string("the document was refused: ") + cupsLastErrorString());
    size_t offset = 0;
    while (offset < bytes.size()) {
        // 150000 bytes go out as 65536, 65536 and 18928.
        const size_t chunk = std::min<size_t>(bytes.size() - offset, 64 * 1024);
        if (cupsWriteRequestData(http.get(), bytes.data() + offset, chunk) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(http.get(), printer.c_str());
            return abandon(std::string("sending stopped: ") + cupsLastErrorString());
        }
        offset += chunk;
    }
    // The scheduler's verdict on the document arrives only here, so accepted writes alone do not
    // count as sent.
    if (cupsFinishDocument(http.get(), printer.c_str()) > IPP_STATUS_OK_CONFLICTING)
        return abandon(std::string("the job was not completed: ") + cupsLastErrorString());
    result.sent = true;
    return result;
}

} // namespace brisko::cups
