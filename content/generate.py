#!/usr/bin/env python3
"""Generate every picture, sheet, text and sound of the app, and the downloadable packs.

    python3 content/generate.py --out DIR [--jobs N] [--only PATTERNS] [--quiet]

DIR/packaged/ is laid out as the app's resources folder; DIR/server/ is the static tree the
content server serves (tv/ploven/images/{series}/{pack}.zip, tv/ploven/sound/{series}.zip).
Runs are incremental and reproducible; --only takes comma-separated job-key patterns
(e.g. 'plant:crops1:*,pack:images/crops1/*') and runs just those jobs.
"""
import argparse
import os
import sys


def _ensure_pil():
    # The Debian interpreter carries python3-pil; another python3 first on PATH may not.
    try:
        import PIL  # noqa: F401
    except ImportError:
        debian = "/usr/bin/python3"
        if os.path.exists(debian) and os.path.realpath(sys.executable) != os.path.realpath(debian) \
                and not os.environ.get("FLORIMO_REEXEC"):
            os.environ["FLORIMO_REEXEC"] = "1"
            os.execv(debian, [debian] + sys.argv)
        sys.exit("generate.py: the Python Imaging Library is missing (Debian package python3-pil)")


def main(argv=None):
    _ensure_pil()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from florimo_content import jobs

    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="output folder")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="parallel jobs (default: CPU count)")
    ap.add_argument("--only", default=None, help="comma-separated job-key patterns to run")
    ap.add_argument("--quiet", action="store_true", help="print only the summary")
    ap.add_argument("--list", action="store_true", help="list the job keys and exit")
    a = ap.parse_args(argv)
    if a.list:
        for j in jobs.select(jobs.build_jobs(), a.only):
            print(j.key)
        return 0
    stats = jobs.run(a.out, a.jobs, a.only, verbose=not a.quiet)
    print("content: %(jobs)d jobs, %(run)d run, %(skipped)d up to date, %(seconds).1f s" % stats)
    return 0


if __name__ == "__main__":
    sys.exit(main())
