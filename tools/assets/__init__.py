"""The game's pictures: the sheets, how they are drawn and written, and their rule checks."""
