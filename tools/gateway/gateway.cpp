/*
 * Puts the gateway together and carries requests through it. Starting goes from the state folder
 * to the saved or seeded state, the certificates, the port and the service, and serving comes
 * last, since the request handler uses all of these. A request has its service path removed,
 * passes through the traffic object to the service, and its reply is shown to an observer if there
 * is one. Callers in the same process read and change the family through withFamily(), as the
 * service holds the state.
 */
#include "gateway/gateway.h"

#include "base/strings.h"
#include "gateway/demo/demo.h"
#include "gateway/net/certificates.h"
#include "gateway/net/https_server.h"
#include "gateway/seed.h"
#include "gateway/service.h"
#include "gateway/state_folder.h"

namespace vosa::gateway {
namespace {

constexpr std::string_view kAuthorityFile = "ca.pem";
constexpr std::string_view kIdentityFile = "server.pem";
constexpr std::string_view kStateFile = "state.json";
constexpr std::string_view kPortFile = "port.txt";
// Belongs to the ad service, whose files a test may serve from here.
constexpr std::string_view kAdFeedPath = "/api/public/app/";
constexpr std::string_view kAdsFolder = "ads";
constexpr std::string_view kServicePaths[] = {"/rest/Service/vosa/", "/rest/Service/vosa-staging/"};

Timestamp systemTime() {
    return std::chrono::floor<Milliseconds>(std::chrono::system_clock::now());
}

// A saved state wins over the data file: once there is one, the file in the options is not read.
Json firstState(const StateFolder& folder, const Options& options) {
    if (const auto saved = readFile(folder.file(kStateFile)))
        return Json::parse(*saved);
    if (options.dataFile.empty())
        return seedState(demoFamily(), options.clock());
    const auto family = readFile(options.dataFile);
    // The exception ends up as the failure that start() returns.
    if (!family)
        throw std::runtime_error("Could not read " + options.dataFile.string());
    return seedState(*family, options.clock());
}

// Takes the service path off the request's. False for an /api path that needs one and came without.
bool resolvePath(Request& request) {
    for (const std::string_view prefix : kServicePaths) {
        if (request.path.starts_with(prefix) && request.path.substr(prefix.size()).starts_with("api/")) {
            // Leaves the prefix's last slash as the first of the new path:
            // "/rest/Service/vosa/api/x" becomes "/api/x".
            request.path.erase(0, prefix.size() - 1);
            return true;
        }
    }
    // Paths outside /api/ and those of the ad feed are passed on as they are.
    return !request.path.starts_with("/api/") || request.path.starts_with(kAdFeedPath);
}

} // namespace

// The constructor reports trouble by throwing; here that becomes a Result, so callers need not
// catch it.
Result<std::unique_ptr<Gateway>> Gateway::start(Options options) {
    try {
        return std::unique_ptr<Gateway>(new Gateway(std::move(options)));
    } catch (const std::exception& error) {
        return failure("Could not start the gateway: {}", error.what());
    }
}

Gateway::Gateway(Options options) : folder_(std::make_unique<StateFolder>(options.stateDir)) {
    // Must come before firstState(), which calls the clock when it seeds.
    if (!options.clock)
        options.clock = systemTime;
    Json state = firstState(*folder_, options);

    // The server is given the identity file next, so the file has to exist by then.
    prepareCertificates(options.wrongHostName);
    server_ = std::make_unique<HttpsServer>(folder_->file(kIdentityFile));
    // The port is bound before the service is made, because the service needs the full origin and
    // the port may only be known after binding.
    origin_ = fmt::format("https://127.0.0.1:{}", bind(options.port));

    // Stays empty for a temporary folder, so there the state is not written to a file.
    Service::Save save;
    if (!folder_->isTemporary())
        save = [this](const std::string& text) { folder_->write(kStateFile, text); };
    service_ = std::make_unique<Service>(std::move(state), origin_, options.clock, save, adsFolder());
    // Reads the position from the state, so it needs the service.
    if (!folder_->isTemporary())
        writeDemoFiles();

    server_->serve([this, onReply = options.onReply](Request request, const StillConnected& connected) {
        // Changes the request itself, so the service and onReply both see the short path. An
        // unknown path still goes through the traffic object and gets its 404 there.
        const bool known = resolvePath(request);
        const auto reply = traffic_.pass(request, connected, [&] {
            return known ? service_->answer(request, connected) : toReply(Refusal{404, "No such service"});
        });
        // There may be no reply at all; then onReply is not called.
        if (reply && onReply)
            onReply(request, *reply);
        return reply;
    });
}

// Closes both while all members still exist, since the handler uses them through `this`. The
// traffic, which stands in front of the service, goes first.
Gateway::~Gateway() {
    traffic_.close();
    service_->close();
}

std::filesystem::path Gateway::caFile() const {
    return folder_->file(kAuthorityFile);
}

std::filesystem::path Gateway::adsFolder() const {
    return folder_->file(kAdsFolder);
}

// Opens a new session at each call, so earlier tokens are not replaced. An unknown account throws
// instead of giving an empty token.
std::string Gateway::tokenFor(const std::string& account) {
    std::string token;
    service_->withFamily([&](Family& family) {
        const Json* record = findBy(family["accounts"], "account", account);
        if (!record)
            throw std::invalid_argument("No account " + account);
        token = family.openSession({{"userId", record->at("id")}});
    });
    return token;
}

void Gateway::push(const std::string& installationId, const Json& payload) {
    service_->withFamily([&](Family& family) { family.queuePush(installationId, payload); });
}

// The copy is made inside withFamily(), so the caller's document does not follow later changes.
Json Gateway::state() const {
    Json copy;
    service_->withFamily([&](Family& family) { copy = family.state(); });
    return copy;
}

// The reference given to `change` is meant for the length of the call and must not be kept.
void Gateway::edit(const std::function<void(Json&)>& change) {
    service_->withFamily([&](Family& family) { change(family.state()); });
}

std::string Gateway::serve(const std::string& path, std::string content, std::string contentType) {
    service_->addFile(path, {.body = std::move(content), .contentType = std::move(contentType)});
    // The path is joined on unchanged, so it has to start with a slash.
    return origin_ + path;
}

void Gateway::prepareCertificates(bool wrongHostName) {
    // Both files are kept or both are made anew, as the server's certificate belongs to the
    // authority made with it.
    if (!wrongHostName && exists(caFile()) && exists(folder_->file(kIdentityFile)))
        return;
    const Certificates made = makeCertificates(wrongHostName ? CertifiedHost::Other : CertifiedHost::Loopback);
    folder_->write(kAuthorityFile, made.authority);
    folder_->write(kIdentityFile, made.server);
}

// The app keeps addresses between runs (logos, the background service's), so the last port is worth having again.
int Gateway::bind(int port) {
    std::optional<int> bound;
    // A missing or unreadable port file counts as 0 and is not tried.
    const double last = parseNumber(readFile(folder_->file(kPortFile)).value_or("")).value_or(0);
    if (port == 0 && last > 0 && last <= UINT16_MAX)
        bound = server_->bind(static_cast<int>(last));
    // Reached with nothing bound if the caller chose a port, if none is remembered or if the
    // remembered one is taken. Port 0 leaves the choice to the system.
    if (!bound)
        bound = server_->bind(port);
    if (!bound)
        throw std::runtime_error(fmt::format("Port {} is not free", port));
    // Saves the port that was really bound, so that the next start with port 0 tries it first.
    folder_->write(kPortFile, fmt::format("{}\n", *bound));
    return *bound;
}

void Gateway::writeDemoFiles() const {
    // The vCard format ends its lines with CR LF.
    folder_->write("contacts.vcf", replaceAll(demoContacts(), "\n", "\r\n"));
    const auto position = state().at("phonePosition").get<std::array<double, 3>>();
    folder_->write("position.txt", fmt::format("{}\n", fmt::join(position, ",")));
}

// Like requireBy(), but for callers in the same process: a missing record throws
// std::invalid_argument, not a Refusal meant for a reply. The reference holds until the list
// changes.
Json& recordOf(Json& list, const std::string& id) {
    Json* record = findBy(list, "id", id);
    if (!record)
        throw std::invalid_argument("No record " + id);
    return *record;
}

} // namespace vosa::gateway
