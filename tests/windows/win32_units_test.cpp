// The plain Win32 units on their own: text conversion, command-line splitting, the DPAPI secret
// protection, RAW printing through the spooler and the signature check. One group per run:
// win32_units_test <group>.
#include "check.h"
#include "command_line.h"
#include "file_printer.h"
#include "raw_printer.h"
#include "secret_protection.h"
#include "signature_check.h"
#include "text.h"

#include <windows.h>
#include <winspool.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace brisko::win32;

namespace {

// Calls each unit directly with good and with damaged input and compares what comes back. Bad
// input is expected to show in the result, as an empty string, a status or an error text. wmain
// runs exactly one group, and the groups do not depend on each other. The spooler group prints a
// real job only when an environment variable names an output file. The Lao text is used wherever
// non-ASCII characters have to survive a conversion.
const std::string kLao = "\xE0\xBA\xA5\xE0\xBA\xB2\xE0\xBA\xA7"; // ລາວ

std::wstring programPath()
{
    wchar_t path[MAX_PATH];
    // The call that fills the buffer is itself an argument, so it has finished before the
    // constructor reads the characters.
    return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

void text()
{
    CHECK(toUtf8(L"\u0EA5\u0EB2\u0EA7") == kLao, "Lao to UTF-8");
    CHECK(toUtf16(kLao) == L"\u0EA5\u0EB2\u0EA7", "Lao from UTF-8");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. The invalid UTF-8 case below is split for the same reason.
    CHECK(toUtf8(std::wstring(L"a\xD800" L"b")).empty(), "a lone high surrogate gives nothing");
    CHECK(toUtf8(std::wstring(L"\xDC00")).empty(), "a lone low surrogate gives nothing");
    CHECK(toUtf8(L"\U0001F4E6") == "\xF0\x9F\x93\xA6", "a surrogate pair is one character");
    CHECK(toUtf16("a\xFF" "b").empty(), "invalid UTF-8 gives nothing");
    CHECK(!errorText(ERROR_FILE_NOT_FOUND).empty(), "error text");
}

void commandLine()
{
    struct Row
    {
        const wchar_t *commandLine;
        std::vector<std::string> expected;
    };
    // The program name is never part of the result. In the fourth row two backslashes before a
    // quote become one and the quote opens a group, which gives a\b c, while a single backslash
    // makes the quote a plain character. A lone surrogate becomes an empty argument and keeps its
    // place, so the arguments after it do not move up.
    const Row rows[] = {
        {L"velmora.exe", {}},
        {L"\"C:\\Program Files\\Brisko\\velmora.exe\" a b", {"a", "b"}},
        {L"velmora.exe \"two words\" \"\"", {"two words", ""}},
        {L"velmora.exe a\\\\\"b c\" d\\\"e", {"a\\b c", "d\"e"}},
        {L"velmora.exe \u0EA5\u0EB2\u0EA7", {kLao}},
        {L"velmora.exe \xD800 ok", {"", "ok"}},
        {nullptr, {}},
    };
    for (const Row &row : rows)
        CHECK(commandLineArguments(row.commandLine) == row.expected, "split of " + (row.commandLine ? toUtf8(row.commandLine) : "(null)"));
}

void secretProtection()
{
    const std::string secret = "token-" + kLao + "-1234567890";
    const std::optional<std::string> blob = protectSecret(secret);
    if (!CHECK(blob && !blob->empty(), "the secret is protected"))
        return;
    // The second search looks for the plain ASCII end alone, which would reveal a blob that holds
    // only part of the secret in clear.
    CHECK(blob->find(secret) == std::string::npos && blob->find("1234567890") == std::string::npos, "the blob does not hold the secret");
    const UnprotectedSecret read = unprotectSecret(*blob);
    CHECK(read.status == SecretStatus::Found && read.value == secret, "round trip");
    // Two blobs of the same secret differ, so comparing blobs cannot tell whether the secrets are
    // equal.
    CHECK(protectSecret(secret) != blob, "each protection is salted");

    struct Row
    {
        const char *name;
        std::string blob;
    };
    std::string flipped = *blob;
    // XOR with a value other than 0 changes the byte whatever it was. The blob is known not to be
    // empty here, so the middle and the last byte exist.
    flipped[flipped.size() / 2] ^= 0x5A;
    std::string tail = *blob;
    tail.back() ^= 0x01;
    const Row corrupted[] = {
        {"empty", ""},
        {"truncated", blob->substr(0, blob->size() / 2)},
        {"one byte changed in the middle", flipped},
        {"last byte changed", tail},
        {"not a blob", "plain text password"},
    };
    for (const Row &row : corrupted) {
        const UnprotectedSecret result = unprotectSecret(row.blob);
        CHECK(result.status == SecretStatus::NoSecret && result.value.empty(), std::string("no secret from a blob: ") + row.name + " (" + result.detail + ")");
    }
    // An empty secret has to come back as Found with an empty value; only the status sets it apart
    // from a damaged blob.
    const UnprotectedSecret empty = unprotectSecret(*protectSecret(""));
    CHECK(empty.status == SecretStatus::Found && empty.value.empty(), "an empty secret round-trips");
}

void spooler()
{
    const std::string missing = "Brisko missing printer " + kLao;
    CHECK(printerState(missing) == PrinterState::Missing, "an unknown printer is missing");
    const RawJobResult toMissing = sendRawJob(missing, "Brisko test", "\x1B@hello");
    CHECK(!toMissing.sent && !toMissing.error.empty(), "nothing is sent to an unknown printer: " + toMissing.error);
    for (const std::string &name : listPrinters())
        CHECK(name != missing && !name.empty(), "listed printer " + name);

    // Wine's spooler hands a finished job to the printer's port; a port that is a Unix path is a
    // file, so what the spooler wrote there is what a USB printer would have received.
    const char *output = std::getenv("BRISKO_TEST_PRINTER_OUTPUT");
    // Without the variable the group ends here, and its result covers only the checks above.
    if (!output) {
        std::printf("spooler: BRISKO_TEST_PRINTER_OUTPUT not set; only the missing-printer paths ran\n");
        return;
    }
    const std::string printer = "Brisko Test Printer " + kLao;
    if (!CHECK(addFilePrinter(printer, output), "the test printer could not be added: " + errorText(GetLastError())))
        return;
    bool listed = false;
    for (const std::string &name : listPrinters())
        listed = listed || name == printer;
    CHECK(listed, "the test printer is listed");
    CHECK(printerState(printer) == PrinterState::Ready, "the test printer takes jobs");

    // A printer start sequence followed by all 256 byte values, so any text conversion on the way,
    // of line ends or nulls for example, changes the result. With the cut command the job is 2 +
    // 256 + 3 = 261 bytes.
    std::string bytes = "\x1B@";
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // The length is given because the sequence ends in a null byte, which a plain literal would
    // lose.
    bytes += std::string("\x1DV\x00", 3); // cut
    // Wine maps drive Z: to the Unix root, so /tmp/out is reached as Z:/tmp/out. The old file is
    // deleted so that only bytes from this job are compared.
    DeleteFileW(toUtf16(std::string("Z:") + output).c_str());
    const RawJobResult sent = sendRawJob(printer, "Brisko parcel bill", bytes);
    CHECK(sent.sent, "the job is sent: " + sent.error);
    // Binary mode matters, because text mode would change line ends and could stop at byte 0x1A.
    std::ifstream file(toUtf16(std::string("Z:") + output).c_str(), std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    CHECK(written.str() == bytes, "the port received exactly the bytes: " + std::to_string(written.str().size()) + " of " + std::to_string(bytes.size()));
    CHECK(!sendRawJob(printer, "Brisko parcel bill", "").sent, "an empty job is refused");
    removePrinter(printer);
}

// Separates a file that can be read but has no signature from one that cannot be read at all. The
// first check uses this test program itself and holds only as long as it is built without a
// signature.
void signature()
{
    const std::string self = toUtf8(programPath());
    const SignatureCheck unsigned_ = checkFileSignature(self, "Brisko");
    CHECK(unsigned_.verdict == SignatureVerdict::Unsigned, "an unsigned program is refused as unsigned: " + unsigned_.detail);

    const std::string textFile = self + ".txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk and the
    // file is free before the check opens it.
    std::ofstream(toUtf16(textFile).c_str()) << "not a program";
    const SignatureCheck text = checkFileSignature(textFile, "Brisko");
    CHECK(text.verdict == SignatureVerdict::Unsigned, "a text file is not signed: " + text.detail);
    DeleteFileW(toUtf16(textFile).c_str());

    const SignatureCheck missing = checkFileSignature(self + ".missing", "Brisko");
    CHECK(missing.verdict == SignatureVerdict::Unreadable, "a missing file is unreadable: " + missing.detail);
    CHECK(checkFileSignature("", "Brisko").verdict == SignatureVerdict::Unreadable, "no file name");
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const std::map<std::wstring, std::function<void()>> groups{
        {L"text", text}, {L"command-line", commandLine}, {L"secret-protection", secretProtection},
        {L"spooler", spooler}, {L"signature", signature},
    };
    // Anything but exactly one argument is treated like an unknown group, so both end in the usage
    // text.
    const auto group = argc == 2 ? groups.find(argv[1]) : groups.end();
    if (group == groups.end()) {
        std::fprintf(stderr, "usage: win32_units_test <group>\n");
        return 2;
    }
    group->second();
    return g_failures;
}
