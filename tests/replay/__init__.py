"""The headless runner and the whole game played through it, with the picture helpers."""
