// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A small X session manager for the end-to-end tests, on libSM and libICE.
//
// It listens on local ICE transports only and prints, one line each, flushed:
//   listening NETWORK_IDS        the value for SESSION_MANAGER
//   registered                   a client registered
//   interact-request             a client asked to interact with the user (granted at once)
//   interact-done cancel=0|1     a client is done; 1: the user cancelled the shut-down
//   shutdown-cancelled           ShutdownCancelled sent to the clients
//   save-yourself-done success=0|1
//   die                          Die sent: every client saved and nobody cancelled
//   connection-closed
// SIGUSR1 starts a shut-down: SaveYourself (both, shut-down, any interaction, not fast) to every client.
// SIGTERM ends it.

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs a session manager on one thread: the poll loop in main accepts ICE connections and feeds
// their messages to libSM, which calls the functions that NewClient registered. Those functions
// share the client list and the two shut-down flags. SIGUSR1 leads to StartShutdown, which marks
// every client as saving; SaveYourselfDone clears the marks one by one and sends Die once none is
// left, unless InteractDone has cancelled the shut-down first. Clients leave through Forget,
// whether they close properly or their connection breaks.
struct Client {
    SmsConn sms = nullptr;
    // True from SaveYourself until this client's SaveYourselfDone or a cancellation. A client that
    // joins during a shut-down starts as false and does not hold it up.
    bool saving = false;
};

std::vector<Client> clients;
// Open ICE connections as reported to Watch, including those that have no session client yet.
std::vector<IceConn> connections;
// Stays true after the first SIGUSR1, even once cancelled. A shut-down is in progress while this
// is true and cancelled is false.
bool shuttingDown = false;
bool cancelled = false;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // A reader on a pipe would otherwise see nothing until the buffer filled.
    std::fflush(stdout);
}

// The pointer leads into the vector, so it holds only until a client is added or removed.
Client* Find(SmsConn sms)
{
    for (Client& client : clients) {
        if (client.sms == sms)
            return &client;
    }
    return nullptr;
}

void Forget(SmsConn sms)
{
    // Fetched first, because SmsCleanUp frees sms. After that the old pointer value serves only to
    // find the list entry.
    IceConn ice = SmsGetIceConnection(sms);
    SmsCleanUp(sms);
    // Without this IceCloseConnection could negotiate with the other side instead of closing at
    // once.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    for (auto it = clients.begin(); it != clients.end(); ++it) {
        if (it->sms == sms) {
            clients.erase(it);
            break;
        }
    }
}

Status RegisterClient(SmsConn sms, SmPointer, char* previousId)
{
    std::free(previousId);
    // Every client gets a new ID, even one that presents an ID from an earlier session.
    char* id = SmsGenerateClientID(sms);
    const Status status = SmsRegisterClientReply(sms, id);
    std::free(id);
    Say("registered");
    return status;
}

void InteractRequest(SmsConn sms, SmPointer, int)
{
    Say("interact-request");
    SmsInteract(sms);
}

void InteractDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    Say(std::string("interact-done cancel=") + (cancelShutdown ? "1" : "0"));
    // Only the first cancellation of a running shut-down acts; later ones are printed and nothing
    // more.
    if (cancelShutdown && shuttingDown && !cancelled) {
        cancelled = true;
        for (Client& client : clients) {
            SmsShutdownCancelled(client.sms);
            client.saving = false;
        }
        Say("shutdown-cancelled");
    }
}

// Ignored: a save or shut-down asked for by a client starts nothing here, only SIGUSR1 does.
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{
}

void SaveYourselfPhase2Request(SmsConn sms, SmPointer)
{
    // Granted without waiting for the other clients. This one still counts as saving until its
    // SaveYourselfDone arrives.
    SmsSaveYourselfPhase2(sms);
}

// The success value is printed but decides nothing: a failed save also counts as finished. With
// two clients, the first answer finds the other still saving and returns; the second sends Die to
// both.
void SaveYourselfDone(SmsConn sms, SmPointer, Bool success)
{
    Say(std::string("save-yourself-done success=") + (success ? "1" : "0"));
    if (Client* client = Find(sms))
        client->saving = false;
    // Clients may still report their save after a cancellation, and that must not lead to Die.
    if (!shuttingDown || cancelled)
        return;
    for (const Client& client : clients) {
        if (client.saving)
            return;
    }
    for (const Client& client : clients)
        SmsDie(client.sms);
    Say("die");
}

void CloseConnection(SmsConn sms, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    Say("connection-closed");
    Forget(sms);
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    // libSM hands over both the array and the properties in it, so both are freed. Nothing is
    // stored, which is why GetProperties answers with an empty list.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn sms, SmPointer)
{
    SmsReturnProperties(sms, 0, nullptr);
}

Status NewClient(SmsConn sms, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    clients.push_back({sms, false});
    // Clears the manager data pointers too; the callbacks ignore that argument and use the shared
    // lists.
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    return 1;
}

// Only local transports are listened to, and only the user's own processes can reach those.
Bool AcceptLocal(char*)
{
    return True;
}

void Watch(IceConn ice, IcePointer, Bool opening, IcePointer*)
{
    if (opening) {
        connections.push_back(ice);
        return;
    }
    // Also reached through IceCloseConnection, so code that closes a connection need not touch the
    // list itself.
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (*it == ice) {
            connections.erase(it);
            break;
        }
    }
}

// Returning lets IceProcessMessages report the I/O error to main; libICE's default handler would
// exit the process.
void IgnoreIoError(IceConn)
{
}

void StartShutdown()
{
    shuttingDown = true;
    cancelled = false;
    // Answers are read only in the main loop, so no SaveYourselfDone can come in before every
    // client is marked. Without clients nothing is sent and no die line follows.
    for (Client& client : clients) {
        client.saving = true;
        SmsSaveYourself(client.sms, SmSaveBoth, True, SmInteractStyleAny, False);
    }
}

bool IsLocal(IceListenObj listener)
{
    char* id = IceGetListenConnectionString(listener);
    // The transport name comes before the first slash; a string starting with "tcp/" matches
    // neither prefix.
    const bool local = std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0;
    std::free(id);
    return local;
}

} // namespace

int main()
{
    char error[256] = "";
    if (!SmsInitialize("vorlenta-test-sm", "1.0", NewClient, nullptr, AcceptLocal, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    IceSetIOErrorHandler(IgnoreIoError);
    // Registered before anything is accepted, so no connection is missing from the list.
    IceAddConnectionWatch(Watch, nullptr);

    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    // Listeners on other transports are neither announced nor polled. They stay in the original
    // array, which is freed as a whole at the end.
    std::vector<IceListenObj> local;
    for (int i = 0; i < count; ++i) {
        if (IsLocal(listeners[i])) {
            IceSetHostBasedAuthProc(listeners[i], AcceptLocal);
            local.push_back(listeners[i]);
        }
    }
    if (local.empty()) {
        std::fprintf(stderr, "no local ICE transport\n");
        return 1;
    }
    char* ids = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
    Say(std::string("listening ") + ids);
    std::free(ids);

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    // A signal must be blocked to be read from a signalfd; otherwise its default action would end
    // the process.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, 0);

    for (;;) {
        // Index 0 is the signal, then come the listeners, then the connections. With 1 listener
        // and 2 connections these are 0, 1, and 2 to 3.
        std::vector<pollfd> fds{{signalFd, POLLIN, 0}};
        for (IceListenObj listener : local)
            fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        // A copy, because accepting and closing change the list during the round while the indices
        // into fds must keep matching. A connection accepted now is polled from the next round on.
        const std::vector<IceConn> open = connections;
        for (IceConn ice : open)
            fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;

        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (read(signalFd, &info, sizeof info) == sizeof info) {
                if (info.ssi_signo == SIGTERM)
                    break;
                StartShutdown();
            }
        }
        for (std::size_t i = 0; i < local.size(); ++i) {
            if (!(fds[1 + i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(local[i], &status);
            if (!ice)
                continue;
            IceConnectStatus state;
            // Handles the ICE handshake to its end before going on, so the other clients wait
            // meanwhile.
            while ((state = IceConnectionStatus(ice)) == IceConnectPending) {
                if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            }
            // After an I/O error state is still pending, so the connection is closed here, as a
            // rejected one is.
            if (state != IceConnectAccepted && IceConnectionStatus(ice) != IceConnectAccepted)
                IceCloseConnection(ice);
        }
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (!(fds[1 + local.size() + i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // A connection closed inside a callback returns a different status and also continues
            // here, so it isn't closed twice.
            if (IceProcessMessages(open[i], nullptr, nullptr) != IceProcessMessagesIOError)
                continue;
            bool forgotten = false;
            for (const Client& client : clients) {
                if (SmsGetIceConnection(client.sms) == open[i]) {
                    Say("connection-closed");
                    Forget(client.sms);
                    forgotten = true;
                    // Needed: Forget has erased an element of the vector being looped over.
                    break;
                }
            }
            // Forget closes the connection itself, so this is left for connections that never
            // became a client.
            if (!forgotten)
                IceCloseConnection(open[i]);
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
