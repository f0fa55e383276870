#!/usr/bin/env python3
"""Checks a SARIF log that vorn wrote and prints its results, one a line.

The log must be JSON and carry what SARIF 2.1.0 requires of it: the
version, a list of runs, each with tool.driver.name and a list of results;
each result with a message text (or a ruleId) and a known level; each
location with a physical location naming an artifact by its uri and, when
it has a region, a start line (and columns) that are positive integers.
Then every result is printed as "LEVEL RULEID URI:LINE[:COLUMN] TEXT" and
its related locations as "  note URI:LINE[:COLUMN] TEXT" below it, so that
the test can compare them with what it expects.  Exits 1 on the first
problem, saying what it is.

usage: check_sarif.py FILE
"""
import json
import sys


def fail(why):
    print("bad SARIF: " + why)
    sys.exit(1)


def need(cond, why):
    if not cond:
        fail(why)


def place(loc, where):
    phys = loc.get("physicalLocation")
    if phys is None:
        return "-"
    need(isinstance(phys, dict), where + ": physicalLocation is not an object")
    art = phys.get("artifactLocation")
    need(isinstance(art, dict) and isinstance(art.get("uri"), str) and art["uri"],
         where + ": no artifactLocation.uri")
    text = art["uri"]
    region = phys.get("region")
    if region is not None:
        line = region.get("startLine")
        need(isinstance(line, int) and line >= 1, where + ": region without a startLine >= 1")
        text += ":%d" % line
        col = region.get("startColumn")
        if col is not None:
            end = region.get("endColumn")
            need(isinstance(col, int) and col >= 1, where + ": startColumn < 1")
            need(isinstance(end, int) and end > col, where + ": endColumn not after startColumn")
            text += ":%d" % col
        snippet = region.get("snippet")
        if snippet is not None:
            need(isinstance(snippet.get("text"), str), where + ": snippet without text")
    return text


def main():
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            log = json.load(f)
    except (OSError, ValueError) as e:
        fail("not JSON: %s" % e)
    need(isinstance(log, dict), "the log is not an object")
    need(log.get("version") == "2.1.0", "version is not 2.1.0")
    runs = log.get("runs")
    need(isinstance(runs, list) and len(runs) == 1, "runs is not a list of one run")
    run = runs[0]
    driver = run.get("tool", {}).get("driver", {})
    need(isinstance(driver.get("name"), str) and driver["name"], "no tool.driver.name")
    results = run.get("results")
    need(isinstance(results, list), "results is not a list")
    for inv in run.get("invocations", []):
        need(isinstance(inv.get("executionSuccessful"), bool),
             "invocation without executionSuccessful")
        print("successful %s" % str(inv["executionSuccessful"]).lower())
    for i, r in enumerate(results):
        where = "result %d" % i
        msg = r.get("message", {})
        need(isinstance(msg.get("text"), str) or isinstance(r.get("ruleId"), str),
             where + ": neither message.text nor ruleId")
        level = r.get("level", "warning")
        need(level in ("none", "note", "warning", "error"), where + ": bad level " + level)
        locs = r.get("locations", [])
        need(isinstance(locs, list) and len(locs) <= 1, where + ": locations")
        text = place(locs[0], where) if locs else "-"
        print("%s %s %s %s" % (level, r.get("ruleId", "-"), text, msg.get("text", "")))
        for j, rel in enumerate(r.get("relatedLocations", [])):
            need(isinstance(rel.get("id", 0), int), where + ": related id")
            print("  note %s %s" % (place(rel, "%s related %d" % (where, j)),
                                    rel.get("message", {}).get("text", "")))


main()
