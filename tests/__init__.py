"""The tests written in Python (the runner, the whole game and the showcase played headless), run
from the repository root as modules: python3 -m tests.replay.replay_test"""
