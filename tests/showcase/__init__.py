"""The engine's showcase played through the runner."""
