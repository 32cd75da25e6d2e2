// The Leaks tab: figures over the period, the final-table ICM summary, the
// weekly review, the tables by spot, position and depth, the most expensive
// mistakes with their replay, and the footer that clears the log.
import { oneDecimal, pct, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { LineChart } from '../../shared/chart/chart';
import { niceStep, ticksBetween } from '../../shared/chart/chart';
import { TwoPressButton } from '../../shared/two_press/two_press';
import { tt, type LeakReport, type MistakeRow, type Period, type WeekRow } from './api';
import { PERIODS, type LeaksCtrl } from './ctrl';
import { FreqBars } from './freq_bars';
import { ReplayDialog, shortDate } from './replay';
import './leaks.css';

const MINUS = '\u2212';
const lossText = (x: number) => `${MINUS}${oneDecimal(x)} BB`;
const periodLabel = (p: Period) => (p === 7 ? t('7 jours', '7 days') : p === 30 ? t('30 jours', '30 days') : t('Tout', 'All'));
const count = (n: number, fr: string, en: string) => t(`${whole(n)} ${fr}${n > 1 ? 's' : ''}`, `${whole(n)} ${en}${n === 1 ? '' : 's'}`);

export interface LeaksNav {
  openTournaments(): void;
  openIcm(): void;
}

function Figure({ label, value, sub, amber }: { label: string; value: string; sub: string; amber?: boolean }) {
  return (
    <div class="leak-figure">
      <div class="lf-label">{label}</div>
      <div class={amber ? 'lf-value amber' : 'lf-value'}>{value}</div>
      <div class="lf-sub muted">{sub}</div>
    </div>
  );
}

function Figures({ r }: { r: LeakReport }) {
  const f = r.figures;
  if (r.periodEmpty) return <p class="muted leak-none">{t('Aucune décision sur cette période.', 'No decisions in this period.')}</p>;
  return (
    <div class="leak-figures">
      <Figure label={t('Décisions jugées', 'Graded decisions')} value={whole(f.decisions)} sub={count(f.tournaments, 'tournoi', 'tournament')} />
      <Figure label={t('Correctes', 'Correct')} value={f.correct === null ? '—' : pct(f.correct)} sub={count(f.errors, 'erreur', 'mistake')} />
      <Figure label={t('EV perdue', 'EV lost')} value={lossText(f.evLost)} amber={f.evLost > 0}
        sub={t(`${oneDecimal(f.per100)} BB pour 100 décisions`, `${oneDecimal(f.per100)} BB per 100 decisions`)} />
      <Figure label={t('Plus grosse fuite', 'Biggest leak')} value={f.biggest ? f.biggest.pos : '—'}
        sub={f.biggest ? `${tt(f.biggest.kindLabel)} · ${lossText(f.biggest.evLost)}` : t('aucune erreur', 'no mistakes')} />
    </div>
  );
}

function IcmBlock({ r, nav }: { r: LeakReport; nav: LeaksNav }) {
  return (
    <section class="block leak-icm">
      <h2>{t('Table finale (ICM)', 'Final table (ICM)')}</h2>
      {r.icm.head ? (
        <>
          <p>{tt(r.icm.head)}</p>
          <ul class="leak-icm-groups">{r.icm.groups.map((g, i) => <li key={i}>{tt(g)}</li>)}</ul>
        </>
      ) : (
        <p class="muted">{tt(r.icm.empty)}</p>
      )}
      <button onClick={nav.openIcm}>{t('Rapport ICM complet et révision', 'Full ICM report and review')}</button>
    </section>
  );
}

// BB lost per 100 decisions by week as a line over the decisions as bars,
// oldest week on the left.
function WeeklyChart({ weeks }: { weeks: WeekRow[] }) {
  const ws = [...weeks].reverse();
  const xs = ws.map((_w, i) => i);
  const top = Math.max(1, ...ws.map((w) => w.per100));
  const yStep = niceStep(top);
  const yHi = Math.ceil(top / yStep) * yStep;
  const nMax = Math.max(1, ...ws.map((w) => w.decisions));
  const nStep = niceStep(nMax);
  const nHi = Math.ceil(nMax / nStep) * nStep;
  return (
    <LineChart
      xs={xs}
      xRange={[-0.5, xs.length - 0.5]}
      bars={{ values: ws.map((w) => w.decisions), colour: 'rgba(120,140,160,0.35)', range: [0, nHi], ticks: ticksBetween(0, nHi, nStep), label: (v) => whole(v) }}
      lines={[{ values: ws.map((w) => w.per100), colour: '#E39A48', points: true }]}
      width={560}
      height={170}
      margins={{ left: 44, right: 44, top: 10, bottom: 26 }}
      yRange={[0, yHi]}
      yTicks={ticksBetween(0, yHi, yStep)}
      yLabel={(y) => oneDecimal(y)}
      xTicks={xs}
      xLabel={(x) => (ws[x] ? shortDate(ws[x].monday) : '')}
      hover={(i) => t(`${shortDate(ws[i].monday)} : ${oneDecimal(ws[i].per100)} BB / 100 sur ${whole(ws[i].decisions)} décisions`,
        `${shortDate(ws[i].monday)}: ${oneDecimal(ws[i].per100)} BB / 100 over ${whole(ws[i].decisions)} decisions`)}
      ariaLabel={t('BB perdues pour 100 décisions et décisions par semaine', 'BB lost per 100 decisions and decisions per week')}
    />
  );
}

function Weekly({ r }: { r: LeakReport }) {
  const w = r.weekly;
  return (
    <section class="block leak-weekly">
      <h2>{t('Bilan de la semaine', 'Weekly review')} {w.weekOf && <span class="muted">· {tt(w.weekOf)}</span>}</h2>
      <div class="lw-grid">
        <div class="lw-text">
          {w.lines.map((l, i) => <p key={i}>{tt(l)}</p>)}
          {w.learn && <p>{tt(w.learn)}</p>}
          {w.trend.length > 0 && (
            <>
              <p class="muted lw-trend-title">{tt(w.trendTitle)}</p>
              <ul class="lw-trend">
                {w.trend.map((x, i) => (
                  <li key={i}>{tt(x.text)}: {oneDecimal(x.before)} → <span class={x.better ? 'good' : 'bad'}>{oneDecimal(x.after)}</span></li>
                ))}
              </ul>
            </>
          )}
        </div>
        {w.weeks.length > 1 && <div class="lw-chart"><WeeklyChart weeks={w.weeks} /></div>}
      </div>
      {w.weeks.length > 1 && (
        <table class="leak-table lw-table">
          <thead>
            <tr>
              <th>{t('Semaine', 'Week')}</th><th class="num">{t('Décisions', 'Decisions')}</th><th class="num">{t('Correctes', 'Correct')}</th>
              <th class="num">{t('EV perdue', 'EV lost')}</th><th class="num">BB / 100</th><th>{t('Plus grosse fuite', 'Biggest leak')}</th>
            </tr>
          </thead>
          <tbody>
            {w.weeks.map((x) => (
              <tr key={x.monday}>
                <td>{shortDate(x.monday)}</td>
                <td class="num">{whole(x.decisions)}</td>
                <td class="num">{x.decisions > 0 ? pct(x.correct / x.decisions) : '—'}</td>
                <td class="num">{lossText(x.evLost)}</td>
                <td class="num">{oneDecimal(x.per100)}</td>
                <td>{x.worst ? tt(x.worst) : '—'}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}

function Spots({ r }: { r: LeakReport }) {
  return (
    <section class="block leak-spots">
      <h2>{t('Par spot', 'By spot')}</h2>
      <p class="muted note">
        {t(
          'Fréquences : ce que tu as joué face à ce que le solveur aurait joué avec exactement les mêmes mains (moyenne de ses fréquences d’équilibre sur tes cartes). Tendance affichée à partir de 20 décisions et 8 points d’écart.',
          'Frequencies: what you played versus what the solver would have played with exactly the same hands (average of its equilibrium frequencies over your cards). A tendency is shown from 20 decisions and an 8-point gap.',
        )}
      </p>
      <table class="leak-table spot-table">
        <thead>
          <tr>
            <th>Spot</th><th>Pos.</th><th class="num">{t('Décisions', 'Decisions')}</th><th class="num">{t('Erreurs', 'Mistakes')}</th>
            <th class="num">{t('EV perdue', 'EV lost')}</th><th>{t('Fréquences (toi / solveur)', 'Frequencies (you / solver)')}</th>
          </tr>
        </thead>
        <tbody>
          {r.spots.map((s) => (
            <tr key={s.key} data-spot={s.key}>
              <td>
                <div>{tt(s.kindLabel)}</div>
                <div class="muted small">{tt(s.band)}</div>
              </td>
              <td>{s.pos}</td>
              <td class="num">
                {whole(s.n)}
                {!s.enough && <div class="small-sample" title={t('Échantillon trop petit pour parler de tendance', 'Sample too small to call it a tendency')}>{t('petit échantillon', 'small sample')}</div>}
              </td>
              <td class="num">{whole(s.errors)}</td>
              <td class="num">
                <div>{lossText(s.evLost)}</div>
                <div class="muted small">{oneDecimal(s.per100)} / 100</div>
              </td>
              <td class="spot-freqs">
                <FreqBars bars={s.bars} />
                {s.tendency && <div class="tendency">{tt(s.tendency)}</div>}
                {s.notion && <div class="notion">{t('À travailler dans le parcours :', 'To work on in the learning path:')} <strong>{tt(s.notion)}</strong></div>}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function PositionsAndDepths({ r }: { r: LeakReport }) {
  return (
    <div class="leak-columns">
      <section class="block">
        <h2>{t('Par position', 'By position')}</h2>
        <table class="leak-table">
          <thead>
            <tr><th>Position</th><th class="num">{t('Décisions', 'Decisions')}</th><th>{t('Joue (toi / solveur)', 'Plays (you / solver)')}</th><th class="num">{t('EV perdue', 'EV lost')}</th></tr>
          </thead>
          <tbody>
            {r.positions.map((p) => {
              const d = p.minePlays - p.solverPlays;
              const badge = Math.abs(d) >= 0.03;
              const amber = p.n >= 20 && Math.abs(d) >= 0.08;
              return (
                <tr key={p.pos}>
                  <td>{p.pos}</td>
                  <td class="num">{whole(p.n)}</td>
                  <td>
                    {pct(p.minePlays)} / {pct(p.solverPlays)}
                    {badge && <span class={amber ? 'pts amber' : 'pts'}>{d > 0 ? '+' : MINUS}{whole(Math.round(100 * Math.abs(d)))} pts</span>}
                  </td>
                  <td class="num">{lossText(p.evLost)} <span class="muted">({oneDecimal(p.per100)} / 100)</span></td>
                </tr>
              );
            })}
          </tbody>
        </table>
        <p class="muted note">
          {t(
            '« Joue » : part des décisions où tu ne t’es pas couché, face à la part que le solveur aurait jouée avec les mêmes cartes dans les mêmes spots.',
            '“Plays”: share of decisions where you did not fold, versus the share the solver would have played with the same cards in the same spots.',
          )}
        </p>
      </section>
      <section class="block">
        <h2>{t('Par profondeur', 'By stack depth')}</h2>
        <table class="leak-table">
          <thead>
            <tr><th>{t('Tapis effectif', 'Effective stack')}</th><th class="num">{t('Décisions', 'Decisions')}</th><th class="num">{t('Erreurs', 'Mistakes')}</th><th class="num">{t('EV perdue', 'EV lost')}</th></tr>
          </thead>
          <tbody>
            {r.depths.map((d, i) => (
              <tr key={i}><td>{tt(d.band)}</td><td class="num">{whole(d.n)}</td><td class="num">{whole(d.errors)}</td><td class="num">{lossText(d.evLost)}</td></tr>
            ))}
          </tbody>
        </table>
      </section>
    </div>
  );
}

const pillClass = (loss: number) => (loss >= 1.5 ? 'loss-pill grave' : loss >= 0.5 ? 'loss-pill moyenne' : 'loss-pill petite');

function Mistake({ m, open }: { m: MistakeRow; open: (m: MistakeRow) => void }) {
  return (
    <li class="leak-mistake" data-rank={m.rank}>
      <span class="lm-rank muted">{m.rank}</span>
      <span class={pillClass(m.loss)}>{lossText(m.loss)}</span>
      <div class="lm-text">
        <div><strong>{m.hand}</strong> {m.label} <span class="muted">{shortDate(m.t)}{m.icm ? ' · ICM' : ''}</span></div>
        <div class="muted">{t('Joué :', 'Played:')} {m.taken} {t('· Référence :', '· Reference:')} {m.best} {m.bestFreqs ? `(${m.bestFreqs})` : ''}</div>
      </div>
      {m.replayable ? (
        <button class="lm-replay" onClick={() => open(m)}>{t('Rejouer', 'Replay')}</button>
      ) : (
        <span class="muted lm-kept" title={t('Main jouée avant l’enregistrement des mains, ou sortie des 150 mains gardées', 'Hand played before hands were recorded, or outside the 150 hands kept')}>
          {t('main non gardée', 'hand not kept')}
        </span>
      )}
    </li>
  );
}

function Mistakes({ r, open }: { r: LeakReport; open: (m: MistakeRow) => void }) {
  return (
    <section class="block leak-mistakes">
      <h2>{t('Tes erreurs les plus coûteuses', 'Your most expensive mistakes')}</h2>
      {r.mistakes.length === 0 ? (
        <p class="muted">{t('Aucune erreur sur cette période.', 'No mistakes in this period.')}</p>
      ) : (
        <ol class="leak-mistake-list">{r.mistakes.map((m) => <Mistake key={`${m.key}#${m.record.at}`} m={m} open={open} />)}</ol>
      )}
    </section>
  );
}

function Footer({ ctrl, r }: { ctrl: LeaksCtrl; r: LeakReport }) {
  return (
    <footer class="leak-footer">
      <span class="muted">
        {t(
          `${whole(r.logCount)} décisions gardées (jusqu’à 6 000), les 150 mains les plus coûteuses rejouables. Stockage local, sur cet appareil.`,
          `${whole(r.logCount)} decisions kept (up to 6,000), the 150 most expensive hands replayable. Stored locally, on this device.`,
        )}
      </span>
      <TwoPressButton arm={ctrl.arm} id="clear" label={t('Effacer l’historique', 'Clear the history')} confirm={t('Confirmer l’effacement', 'Confirm deletion')} onConfirm={ctrl.clearHistory} />
    </footer>
  );
}

function Header({ ctrl }: { ctrl: LeaksCtrl }) {
  return (
    <div class="leak-head">
      <div>
        <h1>{t('Fuites', 'Leaks')}</h1>
        <p class="lead">
          {t(
            'Tes décisions préflop réelles, jugées par le solveur. Seulement tes mains : rien n’est extrapolé, et un échantillon trop petit est signalé.',
            'Your real preflop decisions, judged by the solver. Only your hands: nothing is extrapolated, and a sample that is too small is flagged.',
          )}
        </p>
      </div>
      {ctrl.report && !ctrl.report.empty && (
        <div class="segmented" role="group" aria-label={t('Période', 'Period')}>
          {PERIODS.map((p) => (
            <button key={p} class={p === ctrl.period ? 'pressed' : ''} aria-pressed={p === ctrl.period} onClick={() => ctrl.setPeriod(p)}>{periodLabel(p)}</button>
          ))}
        </div>
      )}
    </div>
  );
}

export function LeaksPage({ ctrl, nav }: { ctrl: LeaksCtrl; nav: LeaksNav }) {
  const r = ctrl.report;
  return (
    <div class="tab-page leaks-page" data-tab="fuites">
      <Header ctrl={ctrl} />
      {!r && <p class="muted">{t('Le rapport des fuites n’a pas pu être calculé.', 'The leak report could not be computed.')}</p>}
      {r && r.empty && (
        <>
          <section class="block leak-empty">
            <p>
              {t(
                'Aucune décision enregistrée pour l’instant. Désormais, chaque décision préflop que le coach juge en jetons (solveur préflop, push/fold de Nash) est gardée ici, d’un tournoi à l’autre : joue quelques tournois et tu verras où tu perds de l’EV, par spot, par position et par profondeur de tapis, avec tes erreurs les plus coûteuses à rejouer.',
                'No decision recorded yet. From now on, every preflop decision the coach judges in chips (preflop solver, Nash push/fold) is kept here, from one tournament to the next: play a few tournaments and you will see where you lose EV, by spot, by position and by stack depth, with your most expensive mistakes to replay.',
              )}
            </p>
            <button class="primary" onClick={nav.openTournaments}>{t('Jouer un tournoi', 'Play a tournament')}</button>
          </section>
          <IcmBlock r={r} nav={nav} />
        </>
      )}
      {r && !r.empty && (
        <>
          <Figures r={r} />
          <IcmBlock r={r} nav={nav} />
          <Weekly r={r} />
          {!r.periodEmpty && <Spots r={r} />}
          {!r.periodEmpty && <PositionsAndDepths r={r} />}
          <Mistakes r={r} open={ctrl.openReplay} />
          <Footer ctrl={ctrl} r={r} />
        </>
      )}
      {ctrl.replay && <ReplayDialog ctrl={ctrl.replay} close={ctrl.closeReplay} />}
    </div>
  );
}
