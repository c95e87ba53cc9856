/*
 * Lets listeners subscribe to an event and ties each subscription to a token that ends it.
 * Connecting files the listener under a fresh id in a shared state block; the returned Connection
 * holds a closure with that id and a weak reference to the block. When the token is destroyed,
 * overwritten or disconnected, the closure erases the entry, or does nothing if the block is gone.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

// Keeps a listener connected while it lives; safe to outlive the signal.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    // The exchange leaves the source empty, so its destructor cannot disconnect the listener that
    // has just moved here.
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (disconnect_) {
            // Emptied before the call, so a repeated or nested disconnect does nothing.
            std::exchange(disconnect_, {})();
        }
    }

private:
    std::function<void()> disconnect_;
};

// A list of listeners called in the order they connected. Listeners connected or disconnected
// while it emits take effect from the next emit.
template <class... Args> class Signal {
public:
    [[nodiscard]] Connection connect(std::function<void(Args...)> listener) {
        const std::uint64_t id = ++state_->nextId;
        state_->listeners.push_back(
            {id, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->listeners, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    void emit(Args... args) const {
        // Walking a copy keeps the loop valid when a listener connects or disconnects. Copied
        // entries share the function objects, so a listener that disconnects itself stays alive
        // until its call returns.
        const std::vector<Entry> snapshot = state_->listeners;
        for (const Entry& entry : snapshot) {
            (*entry.listener)(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> listener;
    };
    struct State {
        std::uint64_t nextId = 0;
        std::vector<Entry> listeners;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tw
