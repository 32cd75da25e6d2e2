// The range panels beside the table: the six-max panel (the stored solution
// of the hero's preflop decision) and, without the six library, the
// heads-up panel with the two sides' charts.
import { t, lang } from '../../app/i18n';
import { familyLegend } from '../../shared/range_grid/actions';
import { CLASS_NAMES } from '../../shared/range_grid/grid_model';
import { oneDecimal } from '../../app/format';
import { RangeGrid, RangeLegend } from '../../shared/range_grid/range_grid';
import type { GridAction } from '../../shared/range_grid/actions';
import type { RangePanels } from './ctrl';
import { heroHandLine, NO_CHART, type Chart, type HuPanel, type Side } from './hu';
import { sixGrid, sixLine, sixTitle, type SixSpot } from './six';
import type { RangeGridData } from '../../shared/range_grid/grid_model';
import './ranges.css';

// The grid data of a spot, built once per spot and mode: the grid redraws
// with the table's clock and only rebuilds its cells when these change.
const sixGrids = new WeakMap<SixSpot, Map<boolean, RangeGridData>>();
function sixGridOf(s: SixSpot, hidden: boolean): RangeGridData {
  let m = sixGrids.get(s);
  if (!m) sixGrids.set(s, (m = new Map()));
  let g = m.get(hidden);
  if (!g) m.set(hidden, (g = sixGrid(s, hidden)));
  return g;
}

export function SixRangePanel({ panels }: { panels: RangePanels }) {
  const s = panels.six;
  if (!s) return null;
  const grid = sixGridOf(s, panels.hidden);
  return (
    <div class="range-panel six" data-panel="six" data-hidden={panels.hidden ? '1' : '0'}>
      <div class="rp-head">
        <div class="rp-title">{sixTitle(s)}</div>
        <button class="rp-toggle" onClick={panels.toggleHidden}>{panels.hidden ? t('Afficher', 'Show') : t('Masquer', 'Hide')}</button>
      </div>
      <div class="rp-line">{sixLine(s)}</div>
      <RangeGrid {...grid} cellSize={23} ariaLabel={sixTitle(s)} />
      {s.sizeNote && <div class="rp-note">{lang() === 'en' ? s.sizeNote.en : s.sizeNote.fr}</div>}
    </div>
  );
}

const chartGrids = new WeakMap<Chart, { actions: GridAction[]; freqs: number[][] }>();
function chartGrid(c: Chart): { actions: GridAction[]; freqs: number[][] } {
  const hit = chartGrids.get(c);
  if (hit) return hit;
  const actions: GridAction[] = c.actions.map((a) => ({ kind: a.action as GridAction['kind'] }));
  const freqs = Array.from({ length: 169 }, (_, i) => c.actions.map((a) => a.freq[i] ?? 0));
  const g = { actions, freqs };
  chartGrids.set(c, g);
  return g;
}

function SideChart({ p, side, hero, heroClass }: { p: HuPanel; side: Side; hero: boolean; heroClass: number | null }) {
  const c = p.charts[side];
  const active = p.line.toAct === side;
  const name = side === 'sb' ? t('SB (bouton)', 'SB (button)') : 'BB';
  return (
    <div class={`hu-side${active ? ' active' : ''}`} data-side={side}>
      <div class="hu-name">{name}{hero ? t(' · toi', ' · you') : ''}</div>
      {c ? (
        <>
          <RangeGrid {...chartGrid(c)} reach={c.mask} hero={hero ? heroClass : null} legend={false} dimmed={!active} cellSize={11} ariaLabel={name} />
          {active && hero && heroClass !== null && <div class="hu-hand">{heroHandLine(p.line.spot, c, heroClass, CLASS_NAMES[heroClass])}</div>}
        </>
      ) : (
        <div class="hu-none">{p.missing ? t('Solutions du solveur absentes : pas de fiche.', 'Solver solutions missing: no sheet.') : NO_CHART()}</div>
      )}
    </div>
  );
}

export function HuRangePanel({ panels, heroSide }: { panels: RangePanels; heroSide: Side | null }) {
  const p = panels.hu;
  if (!p) return null;
  const depthText = oneDecimal(p.depth);
  if (!panels.open) {
    return (
      <button class="range-panel hu-closed" data-panel="hu" onClick={panels.toggleOpen}>
        {t('Ranges HU', 'HU ranges')}
      </button>
    );
  }
  return (
    <div class="range-panel hu" data-panel="hu">
      <div class="rp-head">
        <div class="rp-title">{t(`Ranges tête-à-tête · ${depthText} bb effectifs`, `Heads-up ranges · ${depthText} bb effective`)}</div>
        <button class="rp-toggle" onClick={panels.toggleOpen}>{t('Masquer', 'Hide')}</button>
      </div>
      <RangeLegend entries={familyLegend()} />
      <div class="rp-line">{p.label}</div>
      <div class="hu-charts">
        <SideChart p={p} side="sb" hero={heroSide === 'sb'} heroClass={panels.heroClass} />
        <SideChart p={p} side="bb" hero={heroSide === 'bb'} heroClass={panels.heroClass} />
      </div>
      <div class="rp-note">{p.source}</div>
    </div>
  );
}
