/*
 * Keeps one process-wide pointer to the application object: the latest one built sets it, and only
 * that one clears it again.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {
namespace {
Application* instance = nullptr;
}

Application::Application() {
    if (instance) log("Application: a second application object replaces the first");
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::shared() {
    return instance;
}

}  // namespace engine
