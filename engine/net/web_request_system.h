// WebRequestSystem: the runtime's pump for web requests (see web_request.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace Engine {

class WebRequest;

class WebRequestSystem : public EngineSystem {
public:
    WebRequestSystem();
    ~WebRequestSystem() override;

    static WebRequestSystem* Current();

    // Moves every transfer on without blocking and completes the finished ones. Runs each frame; waiting code
    // outside the frame loop (tools, tests) may call it too.
    void Poll();
    size_t activeCount() const { return active_.size(); }

    void OnFrameBegin() override { Poll(); }
    void OnShutdown() override;

private:
    friend class WebRequest;
    bool Add(const std::shared_ptr<WebRequest>& request, std::string& error);
    void Remove(WebRequest& request);
    void CloseTransport();  // the transport's part of the destructor

    void* multi_ = nullptr;
    std::vector<std::shared_ptr<WebRequest>> active_;
};

}  // namespace Engine
