"""Tools around the headless runner: planning the scripted boss run."""
