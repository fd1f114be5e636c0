// Channels of messages between parts that do not know each other.
//
// A watcher is a delegate, so it can be unregistered by identity: a bound member function, or a free
// callable with an explicit key.
//
//     using Watcher = MessagePool::Watcher;
//     MessagePool::Instance()->Register("score", Watcher::Bind(this, &Hud::OnScore));
//     MessagePool::Instance()->SendMessage("score", ScoreArgs{3});   // watchers in registration order
//     MessagePool::Instance()->UnRegister("score", Watcher::Bind(this, &Hud::OnScore));
//
// UnRegister takes out the last registration of that watcher and returns false when the channel does not
// have it. A watcher that throws stops the send; the exception reaches the sender.
#pragma once

#include <map>
#include <string>

#include "engine/core/events.h"
#include "toolkit/misc/singleton.h"

namespace StudioWorbel::Tools {

// The argument of a message; watchers cast it to the kind their channel carries.
class MessageArgs {
public:
    virtual ~MessageArgs() = default;
    static const MessageArgs& Empty();
};

class MessagePool : public Singleton<MessagePool> {
public:
    using Watcher = Engine::Delegate<void(const MessageArgs&)>;

    void Init() override { _watchers.clear(); }

    void Register(const std::string& canal, Watcher watcher);
    bool UnRegister(const std::string& canal, const Watcher& watcher);
    void SendMessage(const std::string& canal, const MessageArgs& args = MessageArgs::Empty());

private:
    std::map<std::string, Engine::Event<const MessageArgs&>> _watchers;
};

}  // namespace StudioWorbel::Tools
