#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

// Keeps each message it is sent, with the thread it was delivered on.
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    std::string replyWith;  // when set, each message posts one more with this text

    void onRecognitionResult(const std::string& text) {
        heard.push_back(text);
        threads.push_back(std::this_thread::get_id());
        if (!replyWith.empty())
            world().scenes().postMessage(gameObject().name(), "onRecognitionResult", replyWith);
    }
    static void describe(TypeBuilder<Listener>& t) {
        t.method("onRecognitionResult", &Listener::onRecognitionResult);
    }
};

// A world whose scene holds the objects "Voice" and "Other", each with a listener; the log kept in memory.
struct MessageWorld {
    MemoryLogSink logged;
    World world;
    TypeRegistry registry{world};
    Listener* voice = nullptr;
    Listener* other = nullptr;

    MessageWorld() {
        world.log().addSink(&logged);
        registry.component<Listener>("Listener");
        Scene& scene = world.scenes().createScene("test");
        voice = scene.createObject("Voice")->addComponent<Listener>();
        other = scene.createObject("Other")->addComponent<Listener>();
    }
    ~MessageWorld() { world.log().removeSink(&logged); }
};
