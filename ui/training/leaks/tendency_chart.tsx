// The tendencies chart: for each spot line with enough decisions, the gap in
// points between the player's share and the solver's (same hands) in the
// category where they differ most, as a bar in that category's colour.
// Dashed lines mark the gap from which a tendency is named.
import { whole } from '../../app/format';
import { t } from '../../app/i18n';
import { LineChart, niceStep, ticksBetween } from '../../shared/chart/chart';
import { tt, type SpotGap, type SpotRow } from './api';

const MAX_LINES = 8; // the costliest lines; the table lists them all
const THRESHOLD = 8; // points, the tendency gap
const MARK = '#7d8a96';

const signed = (v: number) => (v > 0 ? `+${whole(v)}` : v < 0 ? `−${whole(-v)}` : '0');

export function TendencyChart({ spots }: { spots: SpotRow[] }) {
  const all = spots.filter((s): s is SpotRow & { gap: SpotGap } => s.gap !== null);
  if (all.length === 0)
    return (
      <p class="muted tendency-none">
        {t(
          'Aucune ligne de spot n’a encore 20 décisions : le graphique des tendances s’affiche à partir de 20 décisions sur une même ligne.',
          'No spot line has 20 decisions yet: the tendencies chart shows from 20 decisions on one line.',
        )}
      </p>
    );
  const shown = all.slice(0, MAX_LINES);
  const top = Math.max(THRESHOLD + 2, ...shown.map((s) => Math.abs(s.gap.points)));
  const step = niceStep(2 * top);
  const hi = Math.ceil(top / step) * step;
  // Kind over position; the player-count band joins the position when two shown lines share both.
  const twin = (s: SpotRow) => shown.filter((o) => o.kind === s.kind && o.pos === s.pos).length > 1;
  const label = (s: SpotRow) => `${tt(s.kindLabel)}\n${s.pos}${twin(s) ? ` · ${tt(s.band)}` : ''}`;
  const legend = new Map<string, string>();
  for (const s of shown) legend.set(tt(s.gap.label), s.gap.colour);
  // The dashed and zero lines run across the whole plot: two more x, half a
  // column outside the first and last line, carry them and no bar.
  const xs = [-0.5, ...shown.map((_s, i) => i), shown.length - 0.5];
  const inner = <T,>(f: (s: SpotRow & { gap: SpotGap }) => T) => [null, ...shown.map(f), null];
  const flat = (v: number) => xs.map(() => v);
  return (
    <div class="tendency-chart">
      <p class="muted note">
        {t(
          'Écart entre ta part et celle du solveur (mêmes mains), en points, dans la catégorie où il est le plus grand ; au-dessus de zéro, tu la joues plus souvent que lui.',
          'Gap between your share and the solver’s (same hands), in points, in the category where it is largest; above zero, you play it more often than the solver.',
        )}
        {all.length > shown.length &&
          ' ' + t(`Les ${whole(shown.length)} lignes qui coûtent le plus, sur ${whole(all.length)}.`,
            `The ${whole(shown.length)} costliest lines, out of ${whole(all.length)}.`)}
      </p>
      <div class="lw-legend tc-legend muted">
        {[...legend].map(([name, colour]) => (
          <span key={name} data-legend={name}><i class="sw" style={{ background: colour }} />{name}</span>
        ))}
        <span><i class="sw dash" />{t(`seuil de tendance ±${THRESHOLD} points`, `tendency threshold ±${THRESHOLD} points`)}</span>
      </div>
      <LineChart
        xs={xs}
        xRange={[-0.5, shown.length - 0.5]}
        bars={{
          values: inner((s) => s.gap.points),
          colour: shown[0].gap.colour,
          colours: inner((s) => s.gap.colour),
          range: [-hi, hi],
          ticks: [],
          label: () => '',
        }}
        lines={[
          { values: flat(0), colour: '#5A6670', width: 1 },
          { values: flat(THRESHOLD), colour: MARK, width: 1, dash: [4, 4] },
          { values: flat(-THRESHOLD), colour: MARK, width: 1, dash: [4, 4] },
        ]}
        width={900}
        height={210}
        margins={{ left: 44, right: 8, top: 16, bottom: 40 }}
        yRange={[-hi, hi]}
        yTicks={ticksBetween(-hi, hi, step)}
        yLabel={signed}
        xTicks={shown.map((_s, i) => i)}
        xLabel={(x) => (shown[x] ? label(shown[x]) : '')}
        hover={(i) => {
          const s = shown[i - 1];
          if (!s) return '';
          return `${tt(s.kindLabel)} ${s.pos} · ${tt(s.gap.label)} ${tt(s.gap.text)} · ${whole(s.n)} ${t('décisions', 'decisions')}`;
        }}
        ariaLabel={t('Écart au solveur par ligne de spot, en points', 'Gap to the solver by spot line, in points')}
      />
    </div>
  );
}
