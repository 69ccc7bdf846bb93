// A console on a free port of the loopback, over a FakeBackend.
#pragma once

#include "FakeBackend.h"
#include "TestClient.h"
#include "console/ConsoleServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace consoletest {

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<unitconsole::ConsoleServer>(backend, unitconsole::ConsoleServerOptions{.port = 0, .accessToken = kTestToken});
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        port = server->port();
    }
    void TearDown() override { server->stop(); }

    FakeBackend backend;
    std::unique_ptr<unitconsole::ConsoleServer> server;
    unsigned short port = 0;
};

}  // namespace consoletest
