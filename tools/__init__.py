"""The developer tools, one package per folder: assets (the game's pictures and their checks),
world (the world compiler, preview and checks), showcase (the engine showcase's pictures) and
replay (planning scripted runs). Tools import each other by their package path
(`from tools.assets import image_io`) and run from the repository root as modules:

    python3 -m tools.assets.build_assets --out DIR
"""
