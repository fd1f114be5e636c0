#include "toolkit/containers/message_pool.h"

namespace StudioWorbel::Tools {

const MessageArgs& MessageArgs::Empty() {
    static const MessageArgs empty;
    return empty;
}

void MessagePool::Register(const std::string& canal, Watcher watcher) {
    _watchers[canal].Add(std::move(watcher));
}

bool MessagePool::UnRegister(const std::string& canal, const Watcher& watcher) {
    auto it = _watchers.find(canal);
    if (it == _watchers.end()) return false;
    return it->second.Remove(watcher);
}

void MessagePool::SendMessage(const std::string& canal, const MessageArgs& args) {
    auto it = _watchers.find(canal);
    if (it == _watchers.end()) return;
    // The walk runs over a snapshot, so watchers may (un)register during a send.
    it->second.Invoke(args);
}

}  // namespace StudioWorbel::Tools
