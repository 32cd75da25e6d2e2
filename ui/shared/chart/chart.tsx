// The one chart of the page: a line chart on uPlot, themed for the dark room,
// with axis labels in the current language and number format. Screens pass
// plain series and formatters; every chart of the page (bankroll, results,
// progress, leaks) is this component.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import './chart.css';

export interface ChartLine {
  values: (number | null)[];
  colour: string;
  dash?: number[];
  width?: number;
  points?: boolean;
}

export interface ChartMark {
  y: number;
  label: string;
  colour: string;
}

// Bars on a scale of their own, drawn behind the lines, with their axis on the right.
export interface ChartBars {
  values: (number | null)[];
  colour: string;
  colours?: (string | null)[]; // one colour per bar, in place of `colour`
  range: [number, number];
  ticks: number[];
  label: (v: number) => string;
}

export interface LineChartProps {
  xs: number[];
  xRange?: [number, number]; // the x scale; the first and last x by default
  bars?: ChartBars;
  lines: ChartLine[];
  width: number; // the largest width; the chart shrinks to its container
  height: number;
  margins: { left: number; right: number; top: number; bottom: number };
  yRange: [number, number];
  yTicks: number[];
  yLabel: (y: number) => string;
  xTicks: number[];
  xLabel: (x: number) => string;
  xEnds?: [string, string]; // texts under the two ends of the x axis, in place of tick labels
  marks?: ChartMark[]; // labelled dashed horizontal lines drawn by the first `dash` line
  hover?: (index: number) => string; // text for the nearest point under the cursor
  ariaLabel: string;
}

const INK = '#9aa7b3';
const GRID = '#2a3440';

export function LineChart(p: LineChartProps) {
  const host = useRef<HTMLDivElement>(null);
  const plot = useRef<uPlot | null>(null);
  const [tip, setTip] = useState<{ text: string; left: number; top: number } | null>(null);
  const props = useRef(p);
  props.current = p;

  // Built before the frame is painted, so the chart shows with the screen that holds it.
  useLayoutEffect(() => {
    const el = host.current!;
    const width = () => Math.max(240, Math.min(p.width, el.clientWidth || p.width));
    const { left, right, top, bottom } = p.margins;
    const opts: uPlot.Options = {
      width: width(),
      height: p.height,
      padding: [top, p.bars ? 0 : right, p.xEnds ? 8 : 0, 0], // room under the lowest grid label when no x axis is drawn
      legend: { show: false },
      cursor: { drag: { x: false, y: false }, points: { size: 7 }, y: false },
      scales: {
        x: { time: false, range: p.xRange ?? [p.xs[0], p.xs[p.xs.length - 1]] },
        y: { range: p.yRange },
        ...(p.bars ? { bars: { range: p.bars.range } } : {}),
      },
      axes: [
        {
          stroke: INK, size: p.xEnds ? 0 : bottom, show: !p.xEnds, grid: { show: false }, ticks: { show: false },
          splits: () => props.current.xTicks,
          values: (_u, splits) => splits.map((x) => props.current.xLabel(x)),
        },
        {
          stroke: INK, size: left, grid: { stroke: GRID, width: 1 }, ticks: { show: false },
          splits: () => props.current.yTicks,
          values: (_u, splits) => splits.map((y) => props.current.yLabel(y)),
        },
        ...(p.bars
          ? [{
              scale: 'bars', side: 1, stroke: INK, size: right, grid: { show: false }, ticks: { show: false },
              splits: () => props.current.bars!.ticks,
              values: (_u: uPlot, splits: number[]) => splits.map((v) => props.current.bars!.label(v)),
            }]
          : []),
      ],
      series: [
        {},
        ...(p.bars
          ? [{ scale: 'bars', stroke: p.bars.colour, fill: p.bars.colour, width: 0, points: { show: false },
              paths: uPlot.paths.bars!({
                size: [0.55, 28],
                ...(p.bars.colours ? { disp: { fill: { unit: 3, values: () => props.current.bars!.colours! } } } : {}),
              }) }]
          : []),
        ...p.lines.map((l) => ({ stroke: l.colour, width: l.width ?? 2, dash: l.dash, points: { show: l.points ?? false } })),
      ],
      hooks: {
        draw: [
          (u: uPlot) => {
            const ctx = u.ctx;
            ctx.save();
            ctx.font = `${Math.round(11 * devicePixelRatio)}px system-ui, sans-serif`;
            for (const m of props.current.marks ?? []) {
              ctx.fillStyle = m.colour;
              ctx.textAlign = 'right';
              ctx.fillText(m.label, u.bbox.left + u.bbox.width - 4 * devicePixelRatio, u.valToPos(m.y, 'y', true) - 4 * devicePixelRatio);
            }
            ctx.restore();
          },
        ],
        setCursor: [
          (u: uPlot) => {
            const i = u.cursor.idx;
            const hover = props.current.hover;
            if (i === null || i === undefined || !hover || u.cursor.left === undefined || u.cursor.left < 0) {
              setTip(null);
              return;
            }
            // Positions inside the plot area, which sits after the left axis.
            const left = u.over.offsetLeft + u.valToPos(u.data[0][i], 'x');
            const line = props.current.bars ? 2 : 1; // the first line's series
            const top = u.over.offsetTop + u.valToPos(u.data[line][i] as number, 'y');
            const text = hover(i);
            setTip(text ? { text, left, top } : null); // an empty text: no tip at this point
          },
        ],
      },
    };
    const data = [p.xs, ...(p.bars ? [p.bars.values] : []), ...p.lines.map((l) => l.values)] as uPlot.AlignedData;
    plot.current = new uPlot(opts, data, el);
    const resize = new ResizeObserver(() => plot.current?.setSize({ width: width(), height: p.height }));
    resize.observe(el);
    return () => {
      resize.disconnect();
      plot.current?.destroy();
      plot.current = null;
    };
  }, [p.xs, p.lines, p.bars, p.yRange[0], p.yRange[1], p.height, p.width]);

  return (
    <div class="line-chart" style={{ maxWidth: `${p.width}px` }} role="img" aria-label={p.ariaLabel}>
      <div ref={host} />
      {p.xEnds && (
        <div class="chart-ends" style={{ paddingLeft: `${p.margins.left}px`, paddingRight: `${p.margins.right}px`, height: `${p.margins.bottom}px` }}>
          <span>{p.xEnds[0]}</span>
          <span>{p.xEnds[1]}</span>
        </div>
      )}
      {tip && (
        <div class="chart-tip" style={{ left: `${tip.left}px`, top: `${tip.top}px` }}>
          {tip.text}
        </div>
      )}
    </div>
  );
}

// A round step for about four grid lines: 1, 2, 2.5, 5 or 10 times a power of
// ten, the first not below a quarter of the span.
export function niceStep(span: number): number {
  const target = span / 4;
  if (!(target > 0)) return 1;
  const p = 10 ** Math.floor(Math.log10(target));
  for (const m of [1, 2, 2.5, 5, 10]) if (m * p >= target - 1e-9 * p) return m * p;
  return 10 * p;
}

// Multiples of `step` inside [lo, hi].
export function ticksBetween(lo: number, hi: number, step: number): number[] {
  const out: number[] = [];
  for (let k = Math.ceil(lo / step - 1e-9); k * step <= hi + 1e-9; k++) out.push(Math.round(k * step * 1e6) / 1e6);
  return out;
}
