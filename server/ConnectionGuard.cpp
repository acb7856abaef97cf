#include "server/ConnectionGuard.h"

#include <algorithm>
#include <vector>

#include "server/ConnectionDropper.h"
#include "server/ServerLog.h"

namespace server {

ConnectionGuard::ConnectionGuard(Limits limits) : limits_(limits) {}

ConnectionGuard::~ConnectionGuard() {
    stop();
}

void ConnectionGuard::start(int port) {
    stop();
    stopping_ = false;
    watcher_ = std::thread([this, port] { watch(port); });
}

void ConnectionGuard::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

void ConnectionGuard::headersArrived(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    auto [entry, fresh] =
        connections_.try_emplace({request.remote_addr, request.remote_port}, Tracked{});
    if (fresh) {
        entry->second.firstSeen = Clock::now();
    }
    entry->second.waitingSince.reset();
}

void ConnectionGuard::answered(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    auto found = connections_.find({request.remote_addr, request.remote_port});
    if (found != connections_.end()) {
        found->second.waitingSince = Clock::now();
        found->second.answeredSinceScan = true;
    }
}

void ConnectionGuard::watch(int port) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, limits_.scanInterval, [this] { return stopping_; })) {
        lock.unlock();
        scan(port);
        lock.lock();
    }
}

void ConnectionGuard::scan(int port) {
    // Listed without the lock: request threads report to it.
    const auto open = ConnectionDropper::accepted(port);
    const auto now = Clock::now();
    std::vector<std::pair<ConnectionDropper::Connection, std::string>> victims;
    {
        std::lock_guard lock(mutex_);
        std::map<Peer, Tracked> seen;
        for (const auto& connection : open) {
            const Peer peer{connection.peerAddress, connection.peerPort};
            auto known = connections_.find(peer);
            Tracked tracked = known != connections_.end() ? known->second : Tracked{-1, now, now};
            tracked.fd = connection.fd;
            if (tracked.answeredSinceScan) {
                tracked.bytesAtAnswer = connection.bytesReceived;
                tracked.answeredSinceScan = false;
            } else if (connection.bytesReceived - tracked.bytesAtAnswer > limits_.bytesPerRequest) {
                victims.push_back({connection, "it sent more than " +
                                                   std::to_string(limits_.bytesPerRequest >> 10) +
                                                   " KiB for one request"});
                continue;
            }
            seen.emplace(peer, tracked);
        }
        // A report can come before any scan saw its connection; keep it for the next scan.
        for (const auto& [peer, tracked] : connections_) {
            if (tracked.fd < 0 && now - tracked.firstSeen < 2 * limits_.scanInterval) {
                seen.emplace(peer, tracked);
            }
        }
        connections_ = std::move(seen);

        std::map<std::string, std::vector<std::pair<Clock::time_point, Peer>>> byClient;
        for (const auto& [peer, tracked] : connections_) {
            if (tracked.fd < 0) {
                continue;
            }
            if (tracked.waitingSince && now - *tracked.waitingSince > limits_.headerDeadline) {
                victims.push_back({{tracked.fd, peer.first, peer.second},
                                   "its request did not arrive within " +
                                       std::to_string(limits_.headerDeadline.count()) + " ms"});
                continue;
            }
            byClient[peer.first].push_back({tracked.firstSeen, peer});
        }
        for (auto& [client, held] : byClient) {
            if (held.size() <= limits_.connectionsPerClient) {
                continue;
            }
            std::sort(held.begin(), held.end());
            for (std::size_t i = limits_.connectionsPerClient; i < held.size(); ++i) {
                const Peer& peer = held[i].second;
                victims.push_back({{connections_[peer].fd, peer.first, peer.second},
                                   "the client holds more than " +
                                       std::to_string(limits_.connectionsPerClient) +
                                       " connections"});
            }
        }
        for (const auto& victim : victims) {
            connections_.erase({victim.first.peerAddress, victim.first.peerPort});
        }
    }
    for (const auto& [connection, reason] : victims) {
        if (ConnectionDropper::drop(connection)) {
            ServerLog::line("closed the connection from " + connection.peerAddress + ":" +
                            std::to_string(connection.peerPort) + ": " + reason);
        }
    }
}

}  // namespace server
