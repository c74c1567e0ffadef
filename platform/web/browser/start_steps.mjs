// Where a start went: the page's files as they arrived and the page's own `tarmac:` marks, in ms from the
// request, in the order they came.
export function startSteps(page) {
  return page.evaluate(() => {
    const steps = [['page', performance.getEntriesByType('navigation')[0].responseEnd]];
    for (const r of performance.getEntriesByType('resource'))
      if (/\/index\.(js|wasm|data)$/.test(r.name)) steps.push([`${r.name.split('/').pop()} arrived`, r.responseEnd]);
    for (const m of performance.getEntriesByType('mark'))
      if (m.name.startsWith('tarmac:')) steps.push([m.name.slice('tarmac:'.length), m.startTime]);
    return steps.sort((a, b) => a[1] - b[1]);
  });
}
