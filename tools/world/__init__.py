"""The world: its text sources, the compiler into the four world files and the tile sheet, the preview and the checks."""
