"""Checks a built asset folder against the game's rules; exits non-zero with the faults found.

    python3 -m tools.assets.check_assets --assets DIR
"""
import argparse
import sys

from tools.assets.picture_checks import check_pictures
from tools.world.world_checks import check_world


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", required=True, help="folder written by build_assets.py")
    ap.add_argument("--route", help="route file to walk (default: assets/world/route.txt)")
    args = ap.parse_args()
    faults = check_pictures(args.assets)
    faults += check_world(args.assets, args.route)
    for f in faults:
        print("FAULT:", f)
    if faults:
        print(f"{len(faults)} fault(s) found")
        return 1
    print("all pictures and world files pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
