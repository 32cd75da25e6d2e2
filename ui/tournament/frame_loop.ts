// A display-frame loop with a redraw on a fixed interval beside it, for the
// screens that advance tournaments. The next frame is requested before this
// one runs, so a frame that throws is logged and the loop goes on.
export function startFrameLoop(frame: (now: number) => void, now: () => number, refreshMs: number, refresh: () => void, label: string): () => void {
  let running = true;
  let raf = 0;
  const step = () => {
    if (!running) return;
    raf = requestAnimationFrame(step);
    try {
      frame(now());
    } catch (e) {
      console.error(label, e);
    }
  };
  raf = requestAnimationFrame(step);
  const timer = setInterval(refresh, refreshMs);
  return () => {
    running = false;
    cancelAnimationFrame(raf);
    clearInterval(timer);
  };
}
