// Runs Lighthouse (tools/web/audit, pinned) with its mobile defaults against a web build served
// on 127.0.0.1 and prints the four scores and the load's metrics:
//   node tools/web/audit.mjs FOLDER [PATH_AND_QUERY]
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './serve.mjs';

const [folder, path = '/'] = process.argv.slice(2);
const lighthouse = new URL('audit/node_modules/.bin/lighthouse', import.meta.url).pathname;
const work = mkdtempSync(join(tmpdir(), 'riddlet-audit-'));
const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}${path}`;
try {
  const report = join(work, 'report.json');
  // Run beside the server, which answers Lighthouse's browser from this process.
  await promisify(execFile)(lighthouse, [url, '--output=json', `--output-path=${report}`, '--quiet',
                                         '--chrome-flags=--headless=new --no-sandbox'],
                            { env: { ...process.env, CHROME_PATH: process.env.CHROME_PATH || '/usr/bin/chromium' } });
  const result = JSON.parse(readFileSync(report, 'utf8'));
  const scores = Object.values(result.categories).map((c) => `${c.title} ${c.score}`);
  console.log(`audit of ${url} (Lighthouse ${result.lighthouseVersion}, ${result.configSettings.formFactor}): ${scores.join(', ')}`);
  const audits = result.audits;
  for (const id of ['total-blocking-time', 'cumulative-layout-shift', 'first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'interactive'])
    console.log(`  ${audits[id].title}: ${audits[id].displayValue}`);
  // What keeps a score below 1: each audit that failed, with what it says.
  for (const c of Object.values(result.categories)) {
    for (const ref of c.auditRefs) {
      const a = audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 0.9)
        console.log(`  ${c.title}: ${a.title} (${a.score}${a.displayValue ? ', ' + a.displayValue : ''})`);
    }
  }
  const tasks = (audits['long-tasks']?.details?.items || []).map((t) => `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} (${t.url.split('/').pop()})`);
  if (tasks.length) console.log(`  long tasks: ${tasks.join(', ')}`);
} finally {
  server.close();
  rmSync(work, { recursive: true, force: true });
}
