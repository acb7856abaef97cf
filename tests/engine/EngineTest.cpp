#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace {

TEST(EngineTest, KeepsOnlyAnElfHeader) {
    engine::Engine& engine = engine::Engine::shared();
    EXPECT_EQ(&engine, &engine::Engine::shared());
    EXPECT_EQ(engine.appController(), nullptr);

    std::array<char, 64> elf{};
    std::ifstream("/proc/self/exe", std::ios::binary).read(elf.data(), elf.size());
    const std::array<char, 64> text{"#!/bin/sh\necho not an executable\n"};

    engine.setExecuteHeader(nullptr);
    EXPECT_EQ(engine.executeHeader(), nullptr);
    engine.setExecuteHeader(text.data());
    EXPECT_EQ(engine.executeHeader(), nullptr);
    engine.setExecuteHeader(elf.data());
    EXPECT_EQ(engine.executeHeader(), elf.data());
    engine.setExecuteHeader(text.data());
    EXPECT_EQ(engine.executeHeader(), elf.data());
}

TEST(EngineTest, BadArgumentsEndTheRunBeforeAnyControllerExists) {
    const char* argv[] = {"Game", "--no-such-option"};
    EXPECT_EQ(engine::Engine::shared().runApplication(2, argv), 2);
    EXPECT_EQ(engine::Engine::shared().appController(), nullptr);
}

}  // namespace
