"""The engine showcase's own pictures."""
