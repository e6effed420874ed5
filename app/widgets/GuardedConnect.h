#pragma once

#include "FendrelApplication.h"

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace fendrel {

// A slot whose error is handed to the application's exception display where it leaves our
// code: Qt's signal code is not exception-safe, so nothing may be thrown through it.
template <typename Slot>
class GuardedSlot {
public:
    explicit GuardedSlot(Slot slot)
        : slot_(std::move(slot))
    { }

    // Constrained, so that Qt can tell how many of the signal's arguments the slot takes.
    template <typename... Args>
        requires std::is_invocable_v<const Slot&, Args...>
    void operator()(Args&&... args) const
    {
        try {
            std::invoke(slot_, std::forward<Args>(args)...);
        } catch (...) {
            FendrelApplication::ShowException(std::current_exception());
        }
    }

private:
    Slot slot_;
};

// QObject::connect for a slot that can throw; `context` ends the connection as usual.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context, Slot slot)
{
    return QObject::connect(sender, signal, context, GuardedSlot<Slot>(std::move(slot)));
}

// The same for a member function of `receiver`.
template <typename Sender, typename Signal, typename Receiver, typename... Params>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*method)(Params...))
{
    return ConnectGuarded(sender, signal, receiver, std::bind_front(method, receiver));
}

} // namespace fendrel
